#pragma once
// Which characters make up a word for word-wise caret movement, Ctrl+Backspace
// and double-click selection: letters, digits, "_" and every byte above 127.

#include <cctype>

namespace quillon {

inline bool isWordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c >= 128;
}

}  // namespace quillon
