// The byte table of a declared encoding, read from the system's iconv: each
// byte converted alone tells which character it is in that encoding.
#include "text/stored_encoding.h"

#include "text/codepage.h"
#include "text/utf8.h"

#include <cerrno>
#include <cstring>

#include <iconv.h>

namespace quillon {

namespace {

bool isWindows1252Name(std::string_view name)
{
    std::string upper;
    for (char c : name)
        upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    return upper == "WINDOWS-1252" || upper == "CP1252" || upper == "X-CP1252" || upper == "MS-ANSI";
}

}  // namespace

StoredEncoding::StoredEncoding(std::string_view encodingName) : name_(encodingName)
{
    characterOf_.fill(kNone);
    if (name_.empty() || isWindows1252Name(name_))
        return;
    const iconv_t converter = iconv_open("UTF-32LE", name_.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return;  // a name nobody knows: the Windows-1252 table stays
    bool oneBytePerCharacter = true;
    for (int byte = 0; byte < 256; ++byte) {
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(byte);
        char* inAt = &in;
        std::size_t inLeft = 1;
        unsigned char out[8] = {};
        char* outAt = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        const std::size_t done = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
        if (done == static_cast<std::size_t>(-1)) {
            // A byte that begins a longer sequence: characters take more than one byte.
            if (errno == EINVAL)
                oneBytePerCharacter = false;
            continue;
        }
        if (sizeof out - outLeft != 4)
            continue;
        characterOf_[byte] = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    }
    iconv_close(converter);
    windows1252_ = false;
    if (!oneBytePerCharacter) {
        // A byte beyond ASCII could join its neighbours into another character.
        for (int byte = 0x80; byte < 256; ++byte)
            characterOf_[byte] = kNone;
    }
}

char StoredEncoding::byteOf(char32_t c) const
{
    if (windows1252_)
        return codepage::fromUnicode(c);
    // The markup is ASCII, as the declaration itself is.
    if (c < 0x80)
        return static_cast<char>(c);
    for (int byte = 0x80; byte < 256; ++byte) {
        if (characterOf_[byte] == c)
            return static_cast<char>(byte);
    }
    return '?';
}

std::string StoredEncoding::encode(std::u16string_view text) const
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextUtf16CodePoint(text, i);
        out.push_back(byteOf(c));
    }
    return out;
}

}  // namespace quillon
