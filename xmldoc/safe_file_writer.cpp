// Replaces a file's content so that it is either the new bytes or, after any
// failure, the old ones.

#include "xmldoc/safe_file_writer.h"

#include "xmldoc/xml_errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillon {

namespace {

constexpr int kMaxLinkHops = 40;

[[noreturn]] void fail(const std::string& path, const std::string& what, int error = 0)
{
    std::string message = "Cannot save file \"" + path + "\": " + what;
    if (error != 0)
        message += std::string(": ") + std::strerror(error);
    throw EXMLDocError(message);
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that a chain of symbolic links ends at (which need not exist yet).
std::string followLinks(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1);
        const ssize_t length = readlink(current.c_str(), target.data(), target.size() - 1);
        if (length < 0)
            fail(path, "cannot read the symbolic link", errno);
        std::string next(target.data(), static_cast<std::size_t>(length));
        current = next.starts_with('/') ? next : folderOf(current) + "/" + next;
    }
    fail(path, "too many levels of symbolic links");
}

mode_t defaultFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes the content's pieces through a buffer, so many small pieces (the
// lines of a document) cost few system calls. False, with errno set, when a
// write failed.
bool writeContent(int fd, const FileContent& content, off_t& size)
{
    constexpr std::size_t kBufferSize = 256 * 1024;
    std::string buffer;
    buffer.reserve(kBufferSize);
    size = 0;
    const PieceWriter write = [&](std::string_view piece) {
        size += static_cast<off_t>(piece.size());
        if (buffer.size() + piece.size() <= kBufferSize) {
            buffer.append(piece);
            return true;
        }
        const bool flushed = writeAll(fd, buffer);
        buffer.clear();
        if (!flushed)
            return false;
        if (piece.size() >= kBufferSize)
            return writeAll(fd, piece);
        buffer.append(piece);
        return true;
    };
    return content(write) && writeAll(fd, buffer);
}

bool readAll(int fd, std::string& out)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

bool replaceContent(int fd, const FileContent& content)
{
    off_t size = 0;
    return lseek(fd, 0, SEEK_SET) == 0 && writeContent(fd, content, size) && ftruncate(fd, size) == 0
        && fsync(fd) == 0;
}

FileContent contentOf(std::string_view bytes)
{
    return [bytes](const PieceWriter& write) { return write(bytes); };
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Where no file may be created beside the target but the target itself may
// be written: its old bytes are read first, and written back when the new
// ones do not all arrive.
void writeInPlace(const std::string& path, const std::string& target, const FileContent& content)
{
    const FileDescriptor file(open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (file.get() < 0)
        fail(path, "cannot open the file for writing", errno);
    std::string old;
    if (!readAll(file.get(), old))
        fail(path, "cannot read the file", errno);
    if (replaceContent(file.get(), content))
        return;
    const int error = errno;
    if (!replaceContent(file.get(), contentOf(old)))
        fail(path, "writing failed, and so did writing the old content back: the file may be damaged", error);
    fail(path, "writing failed; the file keeps its old content", error);
}

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target)
        : name_(folderOf(target) + "/." + nameOf(target) + ".XXXXXX")
    {
        fd_ = mkostemp(name_.data(), O_CLOEXEC);
        error_ = fd_ < 0 ? errno : 0;
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            close(fd_);
        if (error_ == 0 && !kept_)
            unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // errno of a failed creation, 0 when the file was created.
    int creationError() const { return error_; }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    int closeFile()
    {
        const int result = close(fd_);
        fd_ = -1;
        return result;
    }
    void keep() { kept_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    int error_ = 0;
    bool kept_ = false;
};

}  // namespace

void writeFileSafely(const std::string& path, std::string_view bytes)
{
    writeFileSafely(path, contentOf(bytes));
}

void writeFileSafely(const std::string& path, const FileContent& content)
{
    if (path.empty())
        throw EXMLDocError("No file name given");
    const std::string target = followLinks(path);

    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        fail(path, "cannot reach the file", errno);
    if (exists && S_ISDIR(existing.st_mode))
        fail(path, "it is a folder");
    if (exists && !S_ISREG(existing.st_mode))
        fail(path, "it is not a regular file");
    if (exists && access(target.c_str(), W_OK) != 0)
        fail(path, "the file is read-only", errno);

    TemporaryFile temp(target);
    if (temp.creationError() != 0) {
        if (!exists)
            fail(path, "cannot create a file in folder \"" + folderOf(target) + "\"", temp.creationError());
        writeInPlace(path, target, content);
        return;
    }
    off_t size = 0;
    if (!writeContent(temp.fd(), content, size))
        fail(path, "writing failed", errno);
    const mode_t mode = exists ? (existing.st_mode & 07777) : defaultFileMode();
    if (exists && (existing.st_uid != geteuid() || existing.st_gid != getegid())) {
        // Only possible with the right to do so; otherwise the file becomes ours.
        [[maybe_unused]] const int ignored = fchown(temp.fd(), existing.st_uid, existing.st_gid);
    }
    if (fchmod(temp.fd(), mode) != 0)
        fail(path, "cannot set the file's permissions", errno);
    if (fsync(temp.fd()) != 0)
        fail(path, "flushing to disk failed", errno);
    if (temp.closeFile() != 0)
        fail(path, "writing failed", errno);
    if (rename(temp.name().c_str(), target.c_str()) != 0)
        fail(path, "cannot replace the file", errno);
    temp.keep();

    // The rename itself reaches the disk with the folder.
    const int folder = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

}  // namespace quillon
