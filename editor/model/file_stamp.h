#pragma once
// What a file was when the editor read or wrote it: which file (device and
// inode), its size and modification time, and a hash of the bytes read. Save
// compares it with the file on disk to tell whether another program changed
// the file meanwhile.

#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::optional<std::uint64_t> contentHash;  // of the bytes read; none after a write

    bool sameFile(const FileStamp& other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
    // The same file, with the same size and modification time.
    bool sameState(const FileStamp& other) const
    {
        return sameFile(other) && size == other.size && modifiedNs == other.modifiedNs;
    }
};

// The file an open descriptor reads, as it stands now.
FileStamp stampOfOpenFile(int descriptor);
// The file at a path (a symbolic link followed); `exists` false when there is none.
FileStamp stampOfPath(const std::string& path);

// Whether the file at `path` still is what `known` recorded: the same file
// with the same size and time, or, when those changed, bytes with the same
// hash (a file rewritten with what it held, as a checkout does). A file that
// is gone, or cannot be read to tell, is no longer what was read.
bool fileStillAsStamped(const std::string& path, const FileStamp& known);

}  // namespace quillon
