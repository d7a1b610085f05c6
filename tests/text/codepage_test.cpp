// The Windows-1252 table: every byte survives a round trip, characters the
// code page lacks become "?", surrogate pairs count as one character.
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon::codepage {
namespace {

TEST(CodePage, EveryByteRoundTripsThroughUnicode)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(fromUtf8(toUtf8(all)), all);
    std::u16string units(all.size(), u'\0');
    toUtf16(all, units.data());
    EXPECT_EQ(fromUtf16(units), all);
}

TEST(CodePage, TheHighControlRowHoldsTypographicCharacters)
{
    EXPECT_EQ(toUnicode(0x80), u'\u20AC');
    EXPECT_EQ(toUnicode(0x93), u'\u201C');
    EXPECT_EQ(toUnicode(0x81), u'\u0081');  // undefined bytes keep their value
    EXPECT_EQ(toUnicode(0xE9), u'\u00E9');
    EXPECT_EQ(toUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(CodePage, CharactersWithoutAByteBecomeQuestionMarks)
{
    EXPECT_EQ(fromUtf16(u"\u65E5\u00E9\u20AC"), "?\xE9\x80");
    // A surrogate pair is one character, so one "?".
    EXPECT_EQ(fromUtf16(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(fromUtf8("a\xF0\x9F\x98\x80"
                       "b"),
              "a?b");
    // A lone surrogate or a broken sequence is a character the page lacks.
    EXPECT_EQ(fromUtf16(std::u16string(1, char16_t(0xD800))), "?");
    EXPECT_EQ(fromUtf8("\xC3"), "?");
}

}  // namespace
}  // namespace quillon::codepage
