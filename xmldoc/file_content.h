#pragma once
// A file's content given piece by piece, so a large document need not be
// joined in memory before it is written.

#include <functional>
#include <string_view>

namespace quillon {

// The content calls `write` with each piece in order and stops, returning
// false, when a piece is refused.
using PieceWriter = std::function<bool(std::string_view piece)>;
using FileContent = std::function<bool(const PieceWriter& write)>;

}  // namespace quillon
