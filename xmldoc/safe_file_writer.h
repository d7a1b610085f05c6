#pragma once
// Replaces a file's content so that it is either the new bytes or, after any
// failure, the old ones.

#include <functional>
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

// The same for bytes given piece by piece, so a large document need not be
// joined in memory first: the content calls `write` with each piece in order
// and stops, returning false, when a piece is refused.
using PieceWriter = std::function<bool(std::string_view piece)>;
using FileContent = std::function<bool(const PieceWriter& write)>;
void writeFileSafely(const std::string& path, const FileContent& content);

}  // namespace quillon
