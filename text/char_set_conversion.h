#pragma once
// Converts between a document's bytes and Unicode text, by the document's
// character set: the clipboard, typed keys, the search field, error boxes and
// scripts meet the editor's bytes here. In a UTF-8 document a well-formed
// sequence reads as its character and any other byte as its Windows-1252
// character; Unicode text becomes UTF-8 there, and Windows-1252 with "?" for
// a character it lacks in any other document.

#include "text/char_set.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

std::u16string decodeToUtf16(CharSet set, std::string_view bytes);
// The same into a buffer of at least bytes.size() units (no character gives
// more units than it has bytes); returns how many were written.
std::size_t decodeToUtf16(CharSet set, std::string_view bytes, char16_t* out);
std::string decodeToUtf8(CharSet set, std::string_view bytes);

std::string encodeFromUtf16(CharSet set, std::u16string_view text);
// Ill-formed UTF-8 in `utf8` counts as U+FFFD.
std::string encodeFromUtf8(CharSet set, std::string_view utf8);
std::string encodeCharacter(CharSet set, char32_t c);

// The first `count` characters of the bytes (all of them when they are fewer).
std::string_view leadingCharacters(CharSet set, std::string_view bytes, std::size_t count);

}  // namespace quillon
