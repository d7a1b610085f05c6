#pragma once
// The product's name, for code that does not use Qt.

#include <string_view>

namespace quillon {

inline constexpr std::string_view kProductName = "Quillon";

}  // namespace quillon
