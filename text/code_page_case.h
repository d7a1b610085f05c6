#pragma once
// Upper and lower case of the editor's 8-bit code page (Windows-1252).

#include <array>
#include <string>
#include <string_view>

namespace quillon {

struct CodePageCase {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
};

constexpr CodePageCase makeCodePageCase()
{
    CodePageCase t;
    for (int c = 0; c < 256; ++c) {
        t.lower[c] = static_cast<unsigned char>(c);
        t.upper[c] = static_cast<unsigned char>(c);
    }
    auto pair = [&t](int upperCase, int lowerCase) {
        t.lower[upperCase] = static_cast<unsigned char>(lowerCase);
        t.upper[lowerCase] = static_cast<unsigned char>(upperCase);
    };
    for (int c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)  // the multiplication sign has no case
            pair(c, c + 32);
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
    return t;
}

inline constexpr CodePageCase kCodePageCase = makeCodePageCase();

inline std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(kCodePageCase.lower[static_cast<unsigned char>(c)]);
    return out;
}

}  // namespace quillon
