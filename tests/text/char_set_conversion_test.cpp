// Document bytes to and from Unicode text by the document's character set.
#include "text/char_set_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

TEST(CharSetConversion, Utf8DocumentsReadWellFormedSequencesAsTheirCharacters)
{
    EXPECT_EQ(decodeToUtf8(CharSet::Utf8, "\xC2\xA9 \xE4\xB8\xAD"), "\xC2\xA9 \xE4\xB8\xAD");
    EXPECT_EQ(decodeToUtf16(CharSet::Utf8, "\xC2\xA9\xF0\x9F\x98\x80"), u"\u00A9\U0001F600");
    // A stray byte shows as its Windows-1252 character, so it stays visible.
    EXPECT_EQ(decodeToUtf8(CharSet::Utf8, "caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(decodeToUtf16(CharSet::Utf8, "\x80\xC3"), u"\u20AC\u00C3");
}

TEST(CharSetConversion, EightBitDocumentsReadEveryByteAsWindows1252)
{
    EXPECT_EQ(decodeToUtf8(CharSet::Windows1252, "\xC2\xA9"), "\xC3\x82\xC2\xA9");
    EXPECT_EQ(decodeToUtf16(CharSet::Windows1252, "\xE9\x80"), u"\u00E9\u20AC");
}

TEST(CharSetConversion, UnicodeTextBecomesTheDocumentsBytes)
{
    EXPECT_EQ(encodeFromUtf16(CharSet::Utf8, u"\u00E9\u4E2D\u6587\U0001F600"),
              "\xC3\xA9\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80");
    EXPECT_EQ(encodeFromUtf8(CharSet::Utf8, "\xE4\xB8\xAD"), "\xE4\xB8\xAD");
    // Nothing becomes "?" in a UTF-8 document; a lone surrogate, which has no
    // UTF-8 form, becomes the replacement character.
    EXPECT_EQ(encodeFromUtf16(CharSet::Utf8, std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(encodeFromUtf8(CharSet::Utf8, "a\xC3"), "a\xEF\xBF\xBD");
    // An 8-bit document keeps the code page with "?" for what it lacks.
    EXPECT_EQ(encodeFromUtf16(CharSet::Windows1252, u"\u00E9\u4E2D"), "\xE9?");
    EXPECT_EQ(encodeCharacter(CharSet::Windows1252, U'\u20AC'), "\x80");
    EXPECT_EQ(encodeCharacter(CharSet::Utf8, U'\u20AC'), "\xE2\x82\xAC");
}

TEST(CharSetConversion, LeadingCharactersCountCharactersNotBytes)
{
    EXPECT_EQ(leadingCharacters(CharSet::Utf8, "\xE4\xB8\xAD\xE6\x96\x87xyz", 3), "\xE4\xB8\xAD\xE6\x96\x87x");
    EXPECT_EQ(leadingCharacters(CharSet::Windows1252, "\xE4\xB8\xAD\xE6\x96\x87xyz", 3), "\xE4\xB8\xAD");
    EXPECT_EQ(leadingCharacters(CharSet::Utf8, "ab", 40), "ab");
}

}  // namespace
}  // namespace quillon
