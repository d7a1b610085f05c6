#pragma once
// Reading a file whole, as the editor loads it.

#include <stdexcept>
#include <string>

namespace quillon {

// "Cannot open file "PATH". REASON", with the system's description of the error.
class FileOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes as they are. Throws FileOpenError when the file cannot
// be opened or read (missing, no permission, a folder, too large).
std::string readWholeFile(const std::string& path);

}  // namespace quillon
