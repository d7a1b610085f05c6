// Which character set a document's first line gives it.
#include "text/char_set.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quillon {
namespace {

struct FirstLineCase {
    const char* name;
    std::string line;
    CharSet expected;
};

// Test output names the case rather than dumping its bytes.
void PrintTo(const FirstLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class DocumentCharSet : public testing::TestWithParam<FirstLineCase> {};

TEST_P(DocumentCharSet, FollowsTheFirstLine)
{
    EXPECT_EQ(documentCharSet(GetParam().line), GetParam().expected) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DocumentCharSet,
    testing::Values(
        // UTF-8 declared, in any letter case and either quote.
        FirstLineCase{"DeclaredUtf8", R"(<?xml version="1.0" encoding="UTF-8"?>)", CharSet::Utf8},
        FirstLineCase{"DeclaredLowerCase", R"(<?xml version='1.0' encoding='utf-8'?>)", CharSet::Utf8},
        FirstLineCase{"SpacesAroundEquals", "<?xml version=\"1.0\" encoding = \"Utf-8\" ?>", CharSet::Utf8},
        // XML's own default: no declaration, or one without an encoding.
        FirstLineCase{"NoDeclaration", "<root>caf\xC3\xA9</root>", CharSet::Utf8},
        FirstLineCase{"EmptyDocument", "", CharSet::Utf8},
        FirstLineCase{"NoEncoding", R"(<?xml version="1.0"?>)", CharSet::Utf8},
        FirstLineCase{"ByteOrderMark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>", CharSet::Utf8},
        // The byte order mark wins over what the declaration says.
        FirstLineCase{"ByteOrderMarkOverLatin1", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                      CharSet::Utf8},
        // Any other declared encoding keeps one byte per character.
        FirstLineCase{"Latin1Template", R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", CharSet::Windows1252},
        FirstLineCase{"Windows1252", R"(<?xml version="1.0" encoding="windows-1252"?>)", CharSet::Windows1252},
        FirstLineCase{"Koi8r", R"(<?xml version="1.0" encoding='KOI8-R'?><a/>)", CharSet::Windows1252},
        FirstLineCase{"ShiftJis", R"(<?xml version="1.0" encoding="Shift_JIS" standalone="yes"?>)",
                      CharSet::Windows1252},
        FirstLineCase{"Utf16ByteOrderMark", "\xFF\xFE<", CharSet::Windows1252},
        // A declared wide encoding: the editor holds such a file's characters
        // in UTF-8.
        FirstLineCase{"DeclaredUtf16", R"(<?xml version="1.0" encoding="UTF-16"?>)", CharSet::Utf8},
        FirstLineCase{"DeclaredUcs4", R"(<?xml version="1.0" encoding="ISO-10646-UCS-4"?>)", CharSet::Utf8},
        // Only the declaration's own encoding counts, not text after it or a
        // longer name that ends in "encoding".
        FirstLineCase{"EncodingAfterTheDeclaration", R"(<?xml version="1.0"?><a encoding="latin1"/>)", CharSet::Utf8},
        FirstLineCase{"OtherPseudoAttributeName", R"(<?xml version="1.0" xencoding="latin1"?>)", CharSet::Utf8},
        FirstLineCase{"StylesheetIsNoDeclaration", R"(<?xml-stylesheet encoding="latin1"?>)", CharSet::Utf8}),
    [](const testing::TestParamInfo<FirstLineCase>& info) { return std::string(info.param.name); });

TEST(DocumentCharSetCost, AHugeFirstLineIsReadOnlyAtItsStart)
{
    // The declaration that ends past the window is not looked for there.
    std::string line = "<?xml version=\"1.0\"" + std::string(1 << 20, ' ') + "encoding=\"latin1\"?>";
    EXPECT_EQ(documentCharSet(line), CharSet::Utf8);
}

}  // namespace
}  // namespace quillon
