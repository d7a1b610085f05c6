#pragma once
// The system-call steps a save is made of: an owned descriptor, whole
// writes and copies, folder syncs, and the failure of one step.

#include "xmldoc/file_content.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace quillon {

// One step of a save failed: what it was, and errno (0 when none applies).
// The writer turns it into the error that names the file.
class SaveStepError : public std::runtime_error {
public:
    SaveStepError(const std::string& what, int error) : std::runtime_error(what), error_(error) {}
    int error() const { return error_; }

private:
    int error_;
};

// Closes the descriptor it owns.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset();

private:
    int fd_ = -1;
};

// The folder part and the name part of a path ("." for a bare name).
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

// Writes all the bytes at the descriptor's position. False, errno set, when
// a write failed.
bool writeAll(int fd, std::string_view bytes);

// Writes the content's pieces through a buffer from the descriptor's
// position, so many small pieces cost few system calls, and counts the
// bytes. False, errno set, when a write failed.
bool writeContent(int fd, const FileContent& content, off_t& size);

// Makes the file hold exactly the content: written from the start, cut to
// its size and flushed to disk. False, errno set, on failure.
bool replaceContent(int fd, const FileContent& content);

// Makes `to` hold exactly the bytes of `from` (both from their start), flushed
// to disk. False, errno set, on failure.
bool copyWholeFile(int from, int to);

// Flushes a folder's entries (a new, renamed or removed name) to disk.
void syncFolder(int folderFd);

}  // namespace quillon
