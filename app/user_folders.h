#pragma once
// The user's folders for what the program keeps between runs, after the
// XDG base directory rules: an environment variable holding an absolute
// path, else a folder under HOME.

#include <string>

namespace quillon {

// `variable`'s value when it is an absolute path, else HOME followed by
// `underHome` ("/.local/state"); "/quillon" is added either way. Empty when
// neither gives an absolute path.
std::string quillonFolder(const char* variable, const char* underHome);

}  // namespace quillon
