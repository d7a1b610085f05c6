#pragma once
// Reading a file whole, as the editor loads it: only a regular file, only
// one that can fit in memory, and only bytes the editor can hold unchanged.

#include "editor/model/file_stamp.h"
#include "text/file_text.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quillon {

// "Cannot open file "PATH". REASON", with the system's description of the
// error or the editor's reason.
class FileOpenError : public std::runtime_error {
public:
    FileOpenError(const std::string& path, const std::string& reason);
};

// The file's bytes as they are. Throws FileOpenError at once for a file that
// cannot be opened, is not a regular file (a pipe, a device, a folder), or
// is larger than the editor can hold or the program's memory could take;
// and for a read that fails.
std::string readWholeFile(const std::string& path);

// The file's bytes as the editor's text (fileTextOf); its refusals are
// FileOpenErrors too. `stamp`, when given, receives what the file was as it
// was read, with the hash of the bytes read.
FileText readFileText(const std::string& path, FileStamp* stamp = nullptr);

// The most memory the program could still take, in bytes: the least of the
// machine's memory and swap and the room its address space and data limits
// leave beside what it holds already.
std::uint64_t memoryRoom();

}  // namespace quillon
