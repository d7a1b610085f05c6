// Decoding the 8-bit XML text by the document's own encoding.

#include "xmldoc/xml_errors.h"
#include "tests/support/xmldoc_oracles/whole_text.h"
#include "xmldoc/xml_text_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon {
namespace {

// Feeds whole byte strings to decodeXmlText and compares the UTF-8 it returns, first over a table
// of encodings, then over one long input, and last over inputs it must refuse with EXMLDocError.
// The expected texts keep the encoding declaration as written, so a decoded ISO-8859-1 text still
// names ISO-8859-1 although its bytes are now UTF-8.
TEST(XmlTextDecoderTest, DecodesByTheDocumentsOwnEncoding)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;
    };
    // The byte 0x80 tells two similar encodings apart: ISO-8859-1 gives U+0080 (C2 80),
    // windows-1252 the euro sign (E2 82 AC). The UTF-16 case passes its length of 10 because a
    // plain C string would end at the first zero byte.
    const Case cases[] = {
        {"undeclared UTF-8 stays as it is", "<r>caf\xC3\xA9 \xCE\xB1</r>", "<r>caf\xC3\xA9 \xCE\xB1</r>"},
        {"declared UTF-8 with a byte order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE2\x82\xAC</r>",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE2\x82\xAC</r>"},
        {"Latin-1 accents", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9 na\xEFve</r>",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xC3\xA9 na\xC3\xAFve</r>"},
        {"Latin-1 control range is not Windows-1252", "<?xml version='1.0' encoding='iso-8859-1'?><r>\x80</r>",
         "<?xml version='1.0' encoding='iso-8859-1'?><r>\xC2\x80</r>"},
        {"Latin-2 letters outside Windows-1252", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><r>\xF5\xFB</r>",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><r>\xC5\x91\xC5\xB1</r>"},
        {"Windows-1252 euro", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80</r>",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\xE2\x82\xAC</r>"},
        {"UTF-16 declared over 8-bit bytes is read as UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\xC3\xA9</r>",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\xC3\xA9</r>"},
        {"UTF-16 with its byte order mark", std::string("\xFF\xFE<\0r\0/\0>\0", 10), "\xEF\xBB\xBF<r/>"},
        {"empty text", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeXmlText(c.bytes), c.utf8) << c.name;
}

TEST(XmlTextDecoderTest, LargeTextIsDecodedAcrossSlices)
{
    std::string bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>";
    std::string expected = bytes;
    // Each E9 becomes two bytes, so 200,000 bytes turn into 400,000, and a byte lost or doubled at
    // a slice border makes the texts differ.
    for (int i = 0; i < 200000; ++i) {
        bytes += "\xE9";
        expected += "\xC3\xA9";
    }
    EXPECT_EQ(decodeXmlText(bytes + "</r>"), expected + "</r>");
}

TEST(XmlTextDecoderTest, UnknownEncodingOrInvalidBytesAreClearErrors)
{
    // EXPECT_THROW sees only what leaves the block, so the handler that checks the message has to
    // rethrow.
    EXPECT_THROW(
        {
            try {
                decodeXmlText("<?xml version=\"1.0\" encoding=\"x-foo\"?><r/>");
            } catch (const EXMLDocError& error) {
                EXPECT_STREQ(error.what(), "Unknown encoding \"x-foo\"");
                throw;
            }
        },
        EXMLDocError);
    // In Shift_JIS 0x81 opens a two-byte character, and the '<' after it (0x3C) lies below the
    // lowest second byte, 0x40.
    EXPECT_THROW(decodeXmlText("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\x81</r>"), EXMLDocError);
}

}  // namespace
}  // namespace quillon
