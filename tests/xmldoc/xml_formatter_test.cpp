// Format (Tidy): the rebuilt document, its declaration and indentation, and
// the documents it refuses.

#include "xmldoc/xml_document.h"
#include "xmldoc/xml_formatter.h"
#include "xmldoc_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using ::testing::HasSubstr;

TEST(XmlFormatterTest, RebuildsWithTwoSpacesPerLevel)
{
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"the template", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<xml>\r\n    <a/>\r\n</xml>\r\n",
         "<?xml version=\"1.0\"?>\r\n<xml>\r\n  <a/>\r\n</xml>\r\n"},
        {"indentation already present is replaced", "<r>\n      <a>\n<b/></a>\n</r>",
         "<r>\r\n  <a>\r\n    <b/>\r\n  </a>\r\n</r>\r\n"},
        {"mixed content", "<r>text<b/>more</r>", "<r>text  <b/>\r\nmore</r>\r\n"},
        {"text right after the start tag", "<r><a>x</a><a>y</a></r>", "<r>\r\n  <a>x</a>\r\n  <a>y</a>\r\n</r>\r\n"},
        {"comments, CDATA and instructions get lines of their own",
         "<r><!--c--><![CDATA[x<y]]><?pi data?></r>",
         "<r>\r\n  <!--c-->\r\n  <![CDATA[x<y]]>\r\n  <?pi data?>\r\n</r>\r\n"},
        {"top-level nodes stay unindented", "<?xml version=\"1.0\"?><!--c--><r/><?end?>",
         "<?xml version=\"1.0\"?>\r\n<!--c-->\r\n<r/>\r\n<?end?>\r\n"},
        {"standalone is kept, the encoding dropped",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><r/>",
         "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<r/>\r\n"},
        {"a 16-bit encoding is kept", "<?xml version=\"1.0\" encoding=\"utf-16\"?><r/>",
         "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<r/>\r\n"},
        {"the byte order mark is removed", "\xEF\xBB\xBF<r/>", "<r/>\r\n"},
        {"no declaration gives none", "<r/>", "<r/>\r\n"},
        {"an empty text gives an empty result", "", ""},
        {"namespaces and attributes are copied",
         "<p:r xmlns:p=\"urn:p\" xmlns=\"urn:d\" a=\"1\" p:b=\"&amp;2\"><c/><p:d/></p:r>",
         "<p:r xmlns:p=\"urn:p\" xmlns=\"urn:d\" a=\"1\" p:b=\"&amp;2\">\r\n  <c/>\r\n  <p:d/>\r\n</p:r>\r\n"},
        {"an instruction named like a declaration keeps its data", "<?xmlA on=\"0\" encodingUTF-8\"?><r/>",
         "<?xmlA on=\"0\" encodingUTF-8\"?>\r\n<r/>\r\n"},
        {"characters outside Latin-1 survive", "<r>\xCE\xB1\xE2\x82\xAC</r>", "<r>\xCE\xB1\xE2\x82\xAC</r>\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatXml(c.input), c.expected) << c.name;
}

TEST(XmlFormatterTest, EncodingAttributeIsCutWithItsSeparatingSpace)
{
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", "<?xml version=\"1.0\"?><r/>"},
        {"<?xml version='1.0' encoding = 'latin1' standalone='no'?><r/>", "<?xml version='1.0' standalone='no'?><r/>"},
        {"<?xml version=\"1.0\" encoding=\"UNICODE\"?><r/>", "<?xml version=\"1.0\" encoding=\"UNICODE\"?><r/>"},
        {"<?xml version=\"1.0\" encoding=\"ucs-2\"?><r/>", "<?xml version=\"1.0\" encoding=\"ucs-2\"?><r/>"},
        {"<r encoding=\"x\"/>", "<r encoding=\"x\"/>"},
        // A processing instruction whose name starts with "xml" is no declaration.
        {"<?xmlA on=\"0\" encodingUTF-8\"?><r/>", "<?xmlA on=\"0\" encodingUTF-8\"?><r/>"},
        {"<?xml-stylesheet encoding=\"latin1\"?><r/>", "<?xml-stylesheet encoding=\"latin1\"?><r/>"},
        // Beyond the first 50 characters the attribute is left alone.
        {"<?xml version=\"1.0\"                                 encoding=\"UTF-8\"?><r/>",
         "<?xml version=\"1.0\"                                 encoding=\"UTF-8\"?><r/>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutDeclaredEncoding(c.input), c.expected) << c.input;
}

TEST(XmlFormatterTest, RefusesWhatItCannotCopyOrParse)
{
    try {
        formatXml("<!DOCTYPE r [<!ELEMENT r ANY>]><r/>");
        ADD_FAILURE() << "formatted a document type declaration";
    } catch (const EXMLDocError& error) {
        EXPECT_STREQ(error.what(), "Invalid node type");
    }
    for (const char* text : {"\r\n\r\n", "<r>", "<a:r/>"}) {
        try {
            formatXml(text);
            ADD_FAILURE() << "formatted " << text;
        } catch (const EDOMParseError& error) {
            EXPECT_NE(error.record().errorCode, 0) << text;
            EXPECT_THAT(error.what(), HasSubstr("\r\nLine: ")) << text;
        }
    }
}

TEST(XmlFormatterTest, DeepDocumentsFormatAndTooDeepOnesAreRefused)
{
    const int depth = 250;  // close to what the parser accepts
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    const std::string formatted = formatXml(text);
    EXPECT_THAT(formatted, HasSubstr("\r\n" + std::string(2 * (depth - 1), ' ') + "<e/>\r\n"));
    // And it reads back as the same tree.
    EXPECT_EQ(formatXml(formatted), formatted);

    // Deeper than the parser accepts is a parse error, not a crash.
    std::string tooDeep;
    for (int i = 0; i < 100000; ++i)
        tooDeep += "<e>";
    EXPECT_THROW(formatXml(tooDeep), EDOMParseError);
}

TEST(XmlFormatterTest, ResultParsesIntoTheDocumentObject)
{
    // The Format command sets the result as the XML text, activates it and
    // sets the encoding from the configuration dialog.
    const std::string formatted =
        formatXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r><a>caf\xC3\xA9</a></r>");
    auto doc = test::activeDocument(formatted);
    doc->setEncoding("UTF-8");
    EXPECT_EQ(doc->XMLText(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\r\n  <a>caf\xC3\xA9</a>\r\n</r>\r\n");
}

}  // namespace
}  // namespace quillon
