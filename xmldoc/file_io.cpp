// The system-call steps a save is made of.

#include "xmldoc/file_io.h"

#include "text/work_progress.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

// Descriptor 0 is valid, so -1 marks an empty holder; setting it makes a second reset do nothing.
void FileDescriptor::reset()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

// "/d/a.xml" gives "/d", "/a.xml" gives "/", and a bare "a.xml" gives ".", so the result can
// always be opened as a folder.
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

bool writeAll(int fd, std::string_view bytes)
{
    // write may take only part of the bytes, so the loop goes on with the rest, and progress
    // counts what was really written.
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        reportWorkWritten(static_cast<std::uint64_t>(written));
    }
    return true;
}

bool writeContent(int fd, const FileContent& content, off_t& size)
{
    constexpr std::size_t kBufferSize = 256 * 1024;
    std::string buffer;
    buffer.reserve(kBufferSize);
    size = 0;
    const PieceWriter write = [&](std::string_view piece) {
        // Counted when a piece arrives, not when it reaches the file, so size is meaningful only
        // if the whole call succeeds.
        size += static_cast<off_t>(piece.size());
        if (buffer.size() + piece.size() <= kBufferSize) {
            buffer.append(piece);
            return true;
        }
        // What is buffered must go out first to keep the order. With 200 KiB held, a 100 KiB piece
        // flushes the 200 and is then buffered itself; a piece of 256 KiB or more is written
        // directly.
        const bool flushed = writeAll(fd, buffer);
        buffer.clear();
        if (!flushed)
            return false;
        if (piece.size() >= kBufferSize)
            return writeAll(fd, piece);
        buffer.append(piece);
        return true;
    };
    // The last pieces are still in the buffer when the content ends.
    return content(write) && writeAll(fd, buffer);
}

bool replaceContent(int fd, const FileContent& content)
{
    off_t size = 0;
    // Cutting comes after writing: 100 bytes written over 250 leave 150 old ones for ftruncate to
    // remove. fsync is last so that it covers both.
    return lseek(fd, 0, SEEK_SET) == 0 && writeContent(fd, content, size) && ftruncate(fd, size) == 0 && fsync(fd) == 0;
}

namespace {

// Copies by reading and writing, for file systems that cannot copy by
// themselves; `offset` ends where the copy ended.
bool copyByReading(int from, int to, off_t& offset, off_t size)
{
    std::string buffer(1 << 20, '\0');
    while (offset < size) {
        const ssize_t got = pread(from, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        // The source ended before the expected size; offset then tells the caller how much there
        // was.
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), offset + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return false;
            done += put;
        }
        offset += got;
    }
    return true;
}

}  // namespace

bool copyWholeFile(int from, int to)
{
    struct stat info;
    if (fstat(from, &info) != 0)
        return false;
    const off_t size = info.st_size;
    off_t offset = 0;
    // The file system copies (or shares the blocks) where it can.
    while (offset < size) {
        // The call advances the offsets it is given, so it gets copies, and offset moves only by
        // what was copied.
        loff_t in = offset;
        loff_t out = offset;
        const ssize_t copied = copy_file_range(from, &in, to, &out, static_cast<std::size_t>(size - offset), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        // An error or an early end is not final: reading and writing takes over from the offset
        // reached.
        if (copied <= 0)
            break;
        offset += copied;
    }
    if (offset < size && !copyByReading(from, to, offset, size))
        return false;
    // Cut to what was copied, not to the size first seen, in case the source became shorter.
    return ftruncate(to, offset) == 0 && fsync(to) == 0;
}

// Syncing the folder makes its entries, such as a new or renamed file's name, durable.
void syncFolder(int folderFd)
{
    // Nothing to add to a failure here: the file's own bytes are on disk.
    [[maybe_unused]] const int ignored = fsync(folderFd);
}

}  // namespace quillon
