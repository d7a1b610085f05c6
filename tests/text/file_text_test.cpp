// What the editor makes of a file's bytes: taken as they are, decoded from
// UTF-16 or UTF-32, or refused with the place of what it cannot hold.
#include "text/file_text.h"
#include "tests/support/wide_bytes/wide_bytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quillon {
namespace {

// Stands at the head of an expected text, so it shows that decoding leaves the declaration alone:
// the text is UTF-8 by then, yet still says encoding="UTF-16".
const std::string kDeclared16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

struct TakenCase {
    const char* name;
    // A std::string because UTF-16 and UTF-32 bytes hold NULs. A plain literal turned into a
    // string ends at its first NUL, so the UTF-32LE mark has to be built with its length, 4.
    std::string bytes;
    // Equal to the bytes when the file is taken as it is, whatever they encode: Latin1AsItIs keeps
    // its single byte E9.
    std::string text;  // UTF-8
    // The byte form, then whether a mark was there; {} stands for bytes taken as they are. A
    // UTF-16 or UTF-32 mark is reported here and left out of the text, while a UTF-8 mark stays in
    // the text and leaves this at {}.
    FileEncoding encoding;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const TakenCase& c, std::ostream* out)
{
    *out << c.name;
}

// Holds no state; it ties the parameter type to the test so that GetParam() returns a TakenCase.
class FileTextTaken : public testing::TestWithParam<TakenCase> {};

TEST_P(FileTextTaken, GivesTheTextAndHowTheFileLaidItOut)
{
    const FileText file = fileTextOf(GetParam().bytes);
    EXPECT_EQ(file.text, GetParam().text);
    EXPECT_EQ(file.encoding, GetParam().encoding);
}

// The expected bytes can be worked out by hand. In Utf16LeWithMark, U+1F600 is the pair D83D DE00,
// stored as 3D D8 00 DE, and has to come out as the one four-byte sequence F0 9F 98 80, not as two
// encoded surrogates. The lambda at the end names each test after its case, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, FileTextTaken,
    testing::Values(TakenCase{"Utf8AsItIs", "<r>caf\xC3\xA9</r>\r\n", "<r>caf\xC3\xA9</r>\r\n", {}},
                    TakenCase{"Latin1AsItIs", "<r>caf\xE9</r>", "<r>caf\xE9</r>", {}},
                    TakenCase{"Utf8ByteOrderMarkStaysAsCharacters", "\xEF\xBB\xBF<r/>", "\xEF\xBB\xBF<r/>", {}},
                    TakenCase{"Empty", "", "", {}},
                    TakenCase{"Utf16LeWithMark",
                              "\xFF\xFE" + utf16le(u"<r>\u00E9\U0001F600</r>\r\n"),
                              "<r>\xC3\xA9\xF0\x9F\x98\x80</r>\r\n",
                              {ByteForm::utf16le, true}},
                    TakenCase{"Utf16BeWithMark",
                              "\xFE\xFF" + utf16be(u"<r>\u4E2D</r>"),
                              "<r>\xE4\xB8\xAD</r>",
                              {ByteForm::utf16be, true}},
                    TakenCase{"Utf16LeFoundByItsDeclaration",
                              utf16le(u"<?xml version=\"1.0\"?><r/>"),
                              "<?xml version=\"1.0\"?><r/>",
                              {ByteForm::utf16le, false}},
                    TakenCase{"Utf16BeFoundByItsDeclaration",
                              utf16be(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>"),
                              kDeclared16 + "<r/>",
                              {ByteForm::utf16be, false}},
                    TakenCase{"Utf32LeWithMark",
                              std::string("\xFF\xFE\0\0", 4) + utf32le(U"<r>\U0001F600</r>"),
                              "<r>\xF0\x9F\x98\x80</r>",
                              {ByteForm::utf32le, true}},
                    TakenCase{"Utf32BeFoundByItsFirstCharacter",
                              utf32be(U"<?xml version=\"1.0\" encoding=\"UCS-4\"?><r/>"),
                              "<?xml version=\"1.0\" encoding=\"UCS-4\"?><r/>",
                              {ByteForm::utf32be, false}},
                    TakenCase{"DeclarationNamingTheByteOrderItHas",
                              "\xFF\xFE" + utf16le(u"<?xml version='1.0' encoding='utf-16le'?>"),
                              "<?xml version='1.0' encoding='utf-16le'?>",
                              {ByteForm::utf16le, true}},
                    // A file of CJK text alone has no NUL byte: its mark makes it UTF-16.
                    TakenCase{"Utf16MarkWithoutNulBytes",
                              "\xFF\xFE" + utf16le(u"\u4E2D\u6587"),
                              "\xE4\xB8\xAD\xE6\x96\x87",
                              {ByteForm::utf16le, true}}),
    [](const testing::TestParamInfo<TakenCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    // Cases with a NUL in a literal need the s suffix, which keeps the whole length; without it
    // the bytes would end just before the NUL under test.
    std::string bytes;
    // The whole message. Lines and columns in it count from 1, and columns start again after each
    // line break.
    std::string reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileTextRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(FileTextRefused, SaysWhyAndWhere)
{
    // Caught by hand, not with EXPECT_THROW, because the message is checked too. Reaching
    // ADD_FAILURE means nothing was thrown; an exception of another type leaves the test body and
    // GoogleTest reports it as a failure.
    try {
        fileTextOf(GetParam().bytes);
        ADD_FAILURE() << "taken";
    } catch (const FileTextError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().reason);
    }
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Files, FileTextRefused,
    testing::Values(
        RefusedCase{"NulAfterAComment", "<r/>\n\0<!--tail-->"s,
                    "The file contains a NUL byte at line 2, column 1; XML does not allow it"},
        RefusedCase{"NulFirst", "\0<r/>"s, "The file contains a NUL byte at line 1, column 1; XML does not allow it"},
        // Lines end at CR LF, a lone CR or a lone LF; columns count characters.
        RefusedCase{"NulAfterMixedBreaksAndUtf8", "a\r\nb\rc\n\xC3\xA9\xE2\x82\xAC\0"s,
                    "The file contains a NUL byte at line 4, column 3; XML does not allow it"},
        // One byte a character here: the two bytes of "é" in UTF-8 count two.
        RefusedCase{"NulInALatin1Document", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\xC3\xA9\0"s,
                    "The file contains a NUL byte at line 1, column 46; XML does not allow it"},
        // UTF-16 that XML cannot tell (no mark, no declaration) is bytes.
        RefusedCase{"Utf16WithoutMarkOrDeclaration", utf16le(u"<r/>"),
                    "The file contains a NUL byte at line 1, column 2; XML does not allow it"},
        RefusedCase{"NulCharacterInUtf16", "\xFF\xFE" + utf16le(u"<r>\r\n\0</r>"s),
                    "The file contains a NUL character at line 2, column 1; XML does not allow it"},
        RefusedCase{"OddLength", "\xFF\xFE" + utf16le(u"<r/>\n\u00E9") + "<",
                    "The file is UTF-16LE but ends inside a character at line 2, column 2"},
        RefusedCase{"LoneLowSurrogate", "\xFE\xFF" + utf16be(u"<r>\xDC00</r>"),
                    "The file is UTF-16BE but has a surrogate without its partner at line 1, column 4"},
        RefusedCase{"HighSurrogateAtTheEnd", "\xFF\xFE" + utf16le(u"<r/>\xD800"),
                    "The file is UTF-16LE but has a surrogate without its partner at line 1, column 5"},
        RefusedCase{"Utf32PastTheLastCharacter", utf32le(U"<r>\x110000</r>"),
                    "The file is UTF-32LE but has a value that is no character at line 1, column 4"},
        RefusedCase{"Utf32Surrogate", utf32be(U"<r>\n\xD800"),
                    "The file is UTF-32BE but has a value that is no character at line 2, column 1"},
        // A declaration that names another encoding than the file's: XML
        // reads such a file as neither.
        RefusedCase{"Utf16DeclaringLatin1",
                    "\xFF\xFE" + utf16le(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>"),
                    "The file is UTF-16LE but its declaration names the encoding \"ISO-8859-1\""},
        RefusedCase{"Utf16DeclaringUtf8", "\xFE\xFF" + utf16be(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>"),
                    "The file is UTF-16BE but its declaration names the encoding \"UTF-8\""},
        RefusedCase{"Utf16DeclaringTheOtherByteOrder",
                    "\xFF\xFE" + utf16le(u"<?xml version=\"1.0\" encoding=\"UTF-16BE\"?>"),
                    "The file is UTF-16LE but its declaration names the encoding \"UTF-16BE\""},
        RefusedCase{"Utf32DeclaringUtf16", utf32le(U"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"),
                    "The file is UTF-32LE but its declaration names the encoding \"UTF-16\""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
