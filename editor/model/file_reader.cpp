#include "editor/model/file_reader.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& reason)
{
    throw FileOpenError("Cannot open file \"" + path + "\". " + reason);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string readWholeFile(const std::string& path)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        fail(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        fail(path, std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        fail(path, std::strerror(EISDIR));
    // Lines and columns are counted in int.
    if (info.st_size >= INT_MAX)
        fail(path, "The file is too large for the editor");

    std::string bytes;
    bytes.resize(S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0);
    std::size_t filled = 0;
    char spill[65536];
    for (;;) {
        // Fill the buffer sized from the file first; a file that grew or is
        // not a regular file continues through a small buffer.
        const bool intoBuffer = filled < bytes.size();
        char* target = intoBuffer ? bytes.data() + filled : spill;
        const std::size_t room = intoBuffer ? bytes.size() - filled : sizeof spill;
        const ssize_t got = ::read(file.get(), target, room);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(path, std::strerror(errno));
        }
        if (got == 0)
            break;
        if (!intoBuffer)
            bytes.append(spill, static_cast<std::size_t>(got));
        filled += static_cast<std::size_t>(got);
        if (filled >= INT_MAX)
            fail(path, "The file is too large for the editor");
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace quillon
