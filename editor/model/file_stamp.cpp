/*
 * Takes stamps from the system's file status and decides whether a file is still what was read.
 * Stamps made here carry no content hash, so the caller must set it if bytes are to be compared
 * later. The check goes from cheap to costly: one stat call, then the sizes, and only then the
 * file's bytes.
 */
#include "editor/model/file_stamp.h"

#include "editor/model/content_hash.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

namespace {

FileStamp stampOf(const struct stat& info)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    // Widened to 64 bits before multiplying: 2 s and 5 ns give 2,000,000,005.
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return stamp;
}

// The hash of a regular file's bytes; none when it cannot be read whole.
std::optional<std::uint64_t> hashOfFile(const std::string& path)
{
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before fstat can turn
    // it away.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return std::nullopt;
    ContentHash hash;
    char buffer[65536];
    std::optional<std::uint64_t> result;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        for (;;) {
            const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            // Only the end of the file sets the result, so a read failing midway yields no hash.
            if (got == 0) {
                result = hash.value();
                break;
            }
            hash.add(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }
    ::close(descriptor);
    return result;
}

}  // namespace

FileStamp stampOfOpenFile(int descriptor)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return {};
    return stampOf(info);
}

FileStamp stampOfPath(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return stampOf(info);
}

bool fileStillAsStamped(const std::string& path, const FileStamp& known)
{
    const FileStamp now = stampOfPath(path);
    if (!now.exists)
        return false;
    if (now.sameState(known))
        return true;
    if (!known.contentHash || now.size != known.size)
        return false;
    // The known hash is set by now, so the empty result of a failed read compares unequal.
    return hashOfFile(path) == known.contentHash;
}

}  // namespace quillon
