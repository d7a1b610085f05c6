// Reporting a failed property in a fuzz target.

#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace quillon::fuzz {

// Prints a failed property to stderr and aborts, and supplies two helpers for the checks: one
// tests the byte structure of UTF-8, the other turns bytes into printable ASCII for the messages.
void fail(std::string_view property, std::string_view detail)
{
    std::fprintf(stderr, "\n*** fuzz property failed: %.*s\n", static_cast<int>(property.size()), property.data());
    if (!detail.empty())
        std::fprintf(stderr, "*** %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Rejects a bad lead byte, then a sequence cut short: E2 82 at the end has extra = 2, and
        // 0 + 2 >= 2 fails.
        if (extra < 0 || i + extra >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string printable(std::string_view bytes, std::size_t limit)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // A backslash is escaped too, as \x5C, so it can't be mistaken for the start of an escape.
        if (c >= 32 && c < 127 && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    // The limit counts input bytes, so the output may be four times as long.
    if (bytes.size() > limit)
        out += "...";
    return out;
}

}  // namespace quillon::fuzz
