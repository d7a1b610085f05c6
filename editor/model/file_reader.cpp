#include "editor/model/file_reader.h"

#include "editor/model/content_hash.h"
#include "text/memory_advice.h"
#include "text/wide_text.h"
#include "text/work_progress.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace quillon {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& reason)
{
    throw FileOpenError(path, reason);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

const char* kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file of data";
}

std::string megabytes(std::uint64_t bytes)
{
    return std::to_string(bytes >> 20) + " MB";
}

// Sizes in pages of the whole address space and of the data, from the kernel.
bool currentUse(std::uint64_t& addressSpace, std::uint64_t& data)
{
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return false;
    unsigned long size = 0, resident = 0, shared = 0, text = 0, library = 0, dataPages = 0;
    const bool read =
        std::fscanf(statm, "%lu %lu %lu %lu %lu %lu", &size, &resident, &shared, &text, &library, &dataPages) == 6;
    std::fclose(statm);
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    addressSpace = size * page;
    data = dataPages * page;
    return read;
}

// What a soft limit leaves beside `used`; no bound for an unlimited one.
std::uint64_t roomUnder(int resource, std::uint64_t used)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return UINT64_MAX;
    const auto bound = static_cast<std::uint64_t>(limit.rlim_cur);
    return bound > used ? bound - used : 0;
}

}  // namespace

FileOpenError::FileOpenError(const std::string& path, const std::string& reason)
    : std::runtime_error("Cannot open file \"" + path + "\". " + reason)
{
}

std::uint64_t memoryRoom()
{
    std::uint64_t room = UINT64_MAX;
    struct sysinfo machine {};
    if (::sysinfo(&machine) == 0)
        room = (static_cast<std::uint64_t>(machine.totalram) + machine.totalswap) * machine.mem_unit;
    std::uint64_t addressSpace = 0;
    std::uint64_t data = 0;
    if (currentUse(addressSpace, data))
        room = std::min({room, roomUnder(RLIMIT_AS, addressSpace), roomUnder(RLIMIT_DATA, data)});
    return room;
}

namespace {

// Opens a file for reading, refusing at once what cannot be read whole.
FileDescriptor openToRead(const std::string& path, std::uint64_t& size)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0)
        fail(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        fail(path, std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        fail(path, std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode))
        fail(path, std::string("It is not a regular file but ") + kindOf(info.st_mode));
    size = static_cast<std::uint64_t>(info.st_size);
    // Lines and columns are counted in int.
    if (size >= INT_MAX) {
        fail(path, "The file is too large for the editor: it has " + megabytes(size) +
                       ", and the editor holds less than 2048 MB");
    }
    const std::uint64_t room = memoryRoom();
    if (size > room) {
        fail(path, "The file is too large for the memory the program can use: it has " + megabytes(size) +
                       ", and at most " + megabytes(room) + " are left");
    }
    return file;
}

// Reads up to `room` bytes; 0 at the end of the file.
std::size_t readSome(const FileDescriptor& file, const std::string& path, char* target, std::size_t room)
{
    for (;;) {
        const ssize_t got = ::read(file.get(), target, room);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            fail(path, std::strerror(errno));
    }
}

// A large file is read and hashed in pieces of this size; a command's long
// work is stopped between two of them.
constexpr std::size_t kPiece = std::size_t(16) << 20;

// The rest of the file onto the end of `bytes`: into room sized from the
// file first, made ready a piece at a time as it is read (a stop comes
// between two); a file that grew, or one the system sizes as empty (under
// /proc), continues through a small buffer.
void readRest(const FileDescriptor& file, const std::string& path, std::uint64_t size, std::string& bytes)
{
    std::size_t filled = bytes.size();
    const std::size_t sized = std::max<std::size_t>(filled, static_cast<std::size_t>(size));
    bytes.reserve(sized);
    preferLargePages(bytes.data(), bytes.capacity());
    char spill[65536];
    for (;;) {
        reportWorkDone(0);
        std::size_t got = 0;
        if (filled < sized) {
            bytes.resize(std::min(sized, filled + kPiece));
            got = readSome(file, path, bytes.data() + filled, bytes.size() - filled);
        } else {
            got = readSome(file, path, spill, sizeof spill);
            bytes.append(spill, got);
        }
        if (got == 0)
            break;
        filled += got;
        if (filled >= INT_MAX)
            fail(path, "The file is too large for the editor");
    }
    bytes.resize(filled);
}

// A UTF-16 or UTF-32 file is decoded as it is read, so its bytes are never
// in memory whole beside its text.
FileText readWideText(const FileDescriptor& file, const std::string& path, std::uint64_t size, std::string_view head,
                      const FileEncoding& encoding, ContentHash& hash)
{
    hash.add(head);
    WideDecoder decoder(encoding.form);
    decoder.reserve(static_cast<std::size_t>(size / encoding.unitSize()));
    bool decoding = decoder.decode(head.substr(encoding.byteOrderMark ? encoding.byteOrderMarkBytes().size() : 0));
    char buffer[65536];
    while (decoding) {
        reportWorkDone(0);
        const std::size_t got = readSome(file, path, buffer, sizeof buffer);
        if (got == 0)
            break;
        hash.add(std::string_view(buffer, got));
        decoding = decoder.decode(std::string_view(buffer, got));
    }
    return wideFileText(decoder.finish(), encoding);
}

}  // namespace

std::string readWholeFile(const std::string& path)
{
    std::uint64_t size = 0;
    const FileDescriptor file = openToRead(path, size);
    std::string bytes;
    readRest(file, path, size, bytes);
    return bytes;
}

FileText readFileText(const std::string& path, FileStamp* stamp)
{
    std::uint64_t size = 0;
    const FileDescriptor file = openToRead(path, size);
    ContentHash hash;
    // Stamped before the read: a change while it reads shows as a change.
    const FileStamp before = stampOfOpenFile(file.get());
    // The first four bytes tell a wide file.
    std::string bytes(4, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::size_t got = readSome(file, path, bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        filled += got;
    }
    bytes.resize(filled);
    try {
        const FileEncoding encoding = detectFileEncoding(bytes);
        FileText text;
        if (encoding.isWide()) {
            text = readWideText(file, path, size, bytes, encoding, hash);
        } else {
            readRest(file, path, size, bytes);
            for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
                reportWorkDone(0);
                hash.add(std::string_view(bytes).substr(at, kPiece));
            }
            text = fileTextOf(std::move(bytes));
        }
        if (stamp) {
            *stamp = before;
            stamp->contentHash = hash.value();
        }
        return text;
    } catch (const FileTextError& error) {
        fail(path, error.what());
    }
}

}  // namespace quillon
