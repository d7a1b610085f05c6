#pragma once
// Replaces a file's content so that it is either the new bytes or, after any
// failure, the old ones.

#include <string>
#include <string_view>

namespace quillon {

// Writes the bytes to a temporary file beside the target, flushes it to disk
// and renames it over the target. A symbolic link is followed and its target
// replaced; an existing target keeps its permissions. Where no file may be
// created in the folder but the target may be written, the bytes are written
// over the target itself, and its old bytes back when that fails part way.
// On failure the target keeps its bytes, no temporary file is left behind,
// and EXMLDocError says what failed and names the file. An empty name fails
// without writing.
void writeFileSafely(const std::string& path, std::string_view bytes);

}  // namespace quillon
