#pragma once
// Runs of spaces at the edges of a line, as Enter and its Undo see them.

#include <string_view>

namespace quillon {

inline int leadingSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return static_cast<int>(first == std::string_view::npos ? text.size() : first);
}

inline int trailingSpaces(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return static_cast<int>(last == std::string_view::npos ? text.size() : text.size() - last - 1);
}

inline std::string_view trimSpaces(std::string_view text)
{
    const int leading = leadingSpaces(text);
    if (leading == static_cast<int>(text.size()))
        return {};
    return text.substr(leading, text.size() - leading - trailingSpaces(text));
}

}  // namespace quillon
