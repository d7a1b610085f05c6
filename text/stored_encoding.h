#pragma once
// How a character from outside (typed, pasted) becomes a byte of a document
// that is not UTF-8: the byte that the document's declared encoding reads as
// that same character, or "?" when it has none. The editor shows such a
// document's bytes as Windows-1252 whatever it declares; storing by the
// declaration keeps the saved file meaning what the user typed. Windows-1252
// and encodings nobody knows keep the Windows-1252 table; an encoding that
// needs more than one byte for a character stores ASCII alone.

#include <array>
#include <string>
#include <string_view>

namespace quillon {

class StoredEncoding {
public:
    // For the encoding a declaration names (letters in any case, any alias
    // the system's converter knows).
    explicit StoredEncoding(std::string_view encodingName);

    const std::string& name() const { return name_; }
    char byteOf(char32_t c) const;
    // UTF-16 text (surrogate pairs as one character) as bytes.
    std::string encode(std::u16string_view text) const;

private:
    std::string name_;
    bool windows1252_ = true;
    // The character each byte reads as in the declared encoding; kNone
    // where a byte alone is no character.
    static constexpr char32_t kNone = 0xFFFFFFFF;
    std::array<char32_t, 256> characterOf_{};
};

}  // namespace quillon
