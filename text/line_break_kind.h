#pragma once
// The three line breaks a text file may use.

#include <cstdint>
#include <string_view>

namespace quillon {

enum class LineBreakKind : std::uint8_t { lf, crLf, cr };

constexpr std::string_view lineBreakText(LineBreakKind kind)
{
    switch (kind) {
    case LineBreakKind::crLf:
        return "\r\n";
    case LineBreakKind::cr:
        return "\r";
    case LineBreakKind::lf:
        break;
    }
    return "\n";
}

}  // namespace quillon
