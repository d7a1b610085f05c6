#pragma once
// Runs of blanks (spaces and tabs) at the edges of a line, as Enter and its
// Undo see them.

#include <string_view>

namespace quillon {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

inline int leadingBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    return static_cast<int>(first == std::string_view::npos ? text.size() : first);
}

inline int trailingBlanks(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(" \t");
    return static_cast<int>(last == std::string_view::npos ? text.size() : text.size() - last - 1);
}

inline std::string_view trimBlanks(std::string_view text)
{
    const int leading = leadingBlanks(text);
    if (leading == static_cast<int>(text.size()))
        return {};
    return text.substr(leading, text.size() - leading - trailingBlanks(text));
}

}  // namespace quillon
