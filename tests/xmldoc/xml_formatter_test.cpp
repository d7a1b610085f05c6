// Format (Tidy): the rebuilt document, its declaration and indentation, and
// the documents it refuses.

#include "tests/support/xmldoc_oracles/tree_formatter.h"
#include "tests/support/xmldoc_oracles/whole_text.h"
#include "xmldoc/xml_document.h"
#include "xmldoc/xml_formatter.h"
#include "xmldoc_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The whole result is compared byte for byte. Lines end in CR LF, and a node on its own line is
// indented by two spaces for each element around it, so b inside a inside r gets four. Text
// changes the layout: no break follows a start tag when text comes next, and text gets no
// indentation or line break of its own. In the mixed content case b is therefore indented and
// followed by a break although it stands after text, while "more" and the end tag of r share a
// line.
TEST(XmlFormatterTest, RebuildsWithTwoSpacesPerLevel)
{
    struct Case {
        const char* name;
        std::string input;
        // A result that is not empty ends in CR LF even where the input had no final line break;
        // empty input stays empty.
        std::string expected;
    };
    const Case cases[] = {
        {"the template", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<xml>\r\n    <a/>\r\n</xml>\r\n",
         "<?xml version=\"1.0\"?>\r\n<xml>\r\n  <a/>\r\n</xml>\r\n"},
        {"indentation already present is replaced", "<r>\n      <a>\n<b/></a>\n</r>",
         "<r>\r\n  <a>\r\n    <b/>\r\n  </a>\r\n</r>\r\n"},
        {"mixed content", "<r>text<b/>more</r>", "<r>text  <b/>\r\nmore</r>\r\n"},
        {"text right after the start tag", "<r><a>x</a><a>y</a></r>", "<r>\r\n  <a>x</a>\r\n  <a>y</a>\r\n</r>\r\n"},
        {"comments, CDATA and instructions get lines of their own", "<r><!--c--><![CDATA[x<y]]><?pi data?></r>",
         "<r>\r\n  <!--c-->\r\n  <![CDATA[x<y]]>\r\n  <?pi data?>\r\n</r>\r\n"},
        {"adjacent CDATA sections stay two", "<r><![CDATA[a]]><![CDATA[b]]></r>",
         "<r>\r\n  <![CDATA[a]]>\r\n  <![CDATA[b]]>\r\n</r>\r\n"},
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

// Works on the text alone: apart from the attribute and the space before it, the input must come
// back unchanged, with no line breaks added. Either quote character and spaces around the equals
// sign are accepted. The names of 16-bit encodings stay, and an attribute called encoding on an
// element or in another instruction is not touched.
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

// Two kinds of refusal, told apart by exception type: a document type parses but cannot be copied,
// while the other texts fail in the parser. The exceptions are caught by hand because their
// contents are checked too.
TEST(XmlFormatterTest, RefusesWhatItCannotCopyOrParse)
{
    try {
        formatXml("<!DOCTYPE r [<!ELEMENT r ANY>]><r/>");
        // Reached only if nothing was thrown. Without it a call that succeeds would skip the catch
        // block and the test would pass.
        ADD_FAILURE() << "formatted a document type declaration";
    } catch (const EXMLDocError& error) {
        EXPECT_STREQ(error.what(), "Invalid node type");
    }
    // In order: line breaks with no root element, a start tag that is never closed, and a prefix
    // that is bound to no namespace. Unlike the empty text, which formats to an empty result,
    // white space alone is an error.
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
    // The innermost of the 250 elements has 249 around it, so its line starts with 498 spaces. It
    // has no content, so its start and end tags come out as one empty-element tag.
    EXPECT_THAT(formatted, HasSubstr("\r\n" + std::string(2 * (depth - 1), ' ') + "<e/>\r\n"));
    // And it reads back as the same tree.
    EXPECT_EQ(formatXml(formatted), formatted);

    // Deeper than the parser accepts is a parse error, not a crash.
    std::string tooDeep;
    // Start tags only: the parse has to give up on the way down, with an exception the caller can
    // catch.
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
    // The accented letter is given as the UTF-8 bytes C3 A9 although the declaration names
    // Latin-1, and it comes out as the same two bytes. So formatXml takes its text as UTF-8
    // whatever is declared, unlike formatLines further down, which reads by the declared encoding.
    auto doc = test::activeDocument(formatted);
    doc->setEncoding("UTF-8");
    // Formatting dropped the declared encoding, so the one shown here comes from setEncoding
    // alone. The indentation made by the formatter survives being parsed and written again.
    EXPECT_EQ(doc->XMLText(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\r\n  <a>caf\xC3\xA9</a>\r\n</r>\r\n");
}

// Turns a call that returns text or throws into one string, so that two implementations can be
// compared with a single check whether they succeed or fail.
template <typename Run>
std::string outcomeOf(Run&& run)
{
    try {
        return run();
    } catch (const std::exception& error) {
        // The prefix marks a failure for the checks that look for it, so no successful result in
        // those cases may contain these words.
        return std::string("failed: ") + error.what();
    }
}

TEST(XmlFormatterTest, CommandResultIsWhatTheTreeFormatterGave)
{
    struct Case {
        const char* name;
        std::string text;
        // The encoding to write, separate from the one declared inside the text, which governs how
        // the bytes are read. Empty means none is given.
        const char* encoding;
        bool indent;
        // Comparing the two formatters is not enough, since both could fail in the same way. This
        // states which result is meant.
        const char* failurePart;  // null: succeeds
    };
    // The CDATA literal is written in two pieces because the letter b is a hexadecimal digit:
    // directly after \xAC it would be taken as part of the escape.
    const Case cases[] = {
        {"the template in Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<xml>\r\n    <a/>\r\n</xml>",
         "ISO-8859-1", true, nullptr},
        {"accents read by the declared encoding, written in UTF-8",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">caf\xE9<!--\xE9--></r>", "UTF-8", true, nullptr},
        {"characters Latin-1 cannot hold become references", "<r a=\"\xE2\x82\xAC\">\xE2\x82\xAC</r>", "ISO-8859-1",
         true, nullptr},
        {"a CDATA section split around a character",
         "<r><![CDATA[a\xE2\x82\xAC"
         "b]]></r>",
         "ISO-8859-1", true, nullptr},
        {"a wide encoding gives UTF-8, declared so", "<?xml version='1.0' standalone='yes'?><r><a/></r>", "UTF-16",
         true, nullptr},
        {"no encoding", "<r><a/>t</r>", "", true, nullptr},
        {"white space dropped", "<r>\r\n  <a>x</a>\r\n  <b/>text<c/>\r\n</r>", "UTF-8", false, nullptr},
        {"mixed content", "<r>text<b/>more<c>x</c></r>", "windows-1252", true, nullptr},
        {"no lines", "", "ISO-8859-1", true, nullptr},
        {"bytes the declared encoding cannot hold", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>\xE9</r>", "UTF-8",
         true, "encoding \"US-ASCII\""},
        {"a declared encoding nobody knows", "<?xml version=\"1.0\" encoding=\"x-none\"?><r/>", "UTF-8", true,
         "Unknown encoding \"x-none\""},
        // The parse's own failures come before those of the output encoding.
        {"not well-formed, in an encoding nobody knows", "<r>", "x-none", true, "Premature end of data"},
        {"a document type, in an encoding nobody knows", "<!DOCTYPE r><r/>", "x-none", true, "Invalid node type"},
        {"an encoding nobody knows", "<r/>", "x-none", true, "Unknown encoding \"x-none\""},
        {"a name Latin-1 cannot hold", "<r><\xE2\x82\xAC/></r>", "ISO-8859-1", true, "U+20AC cannot be written"},
    };
    for (const Case& c : cases) {
        // Both sides start from these lines. The tree formatter gets them joined again, so a
        // difference cannot come from splitting the text.
        const LineList lines = LineList::fromText(c.text);
        const std::string streamed = outcomeOf([&] { return formatLines(lines, c.encoding, c.indent).lines.joined(); });
        // What the Format command made of the lines when it formatted a
        // tree: the same, byte for byte, or the same failure.
        EXPECT_EQ(streamed, outcomeOf([&] { return formatCommandByTree(lines.joined(), c.encoding, c.indent); }))
            << c.name;
        if (c.failurePart)
            EXPECT_THAT(streamed, HasSubstr(c.failurePart)) << c.name;
        else
            EXPECT_THAT(streamed, Not(HasSubstr("failed: "))) << c.name;
    }
}

// No expected results are written down here: the tree formatter is the reference, and failures
// must match it in their message too. One of the texts is a declaration that is cut off before it
// closes.
TEST(XmlFormatterTest, StreamedFormatterWritesWhatTheTreeFormatterWrote)
{
    const char* texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><r><a>x</a><!--c--><?p d?><![CDATA[]]>]]></r>",
        "\xEF\xBB\xBF<?xml version='1.0' encoding = 'utf-16'?><r/>",
        "<r xml:lang=\"en\"><a xmlns=\"urn:a\"><b/></a>&amp;&lt;&#13;&#9;\r\nx</r><!--after-->",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"",
        "<r><![CDATA[a]]><![CDATA[b]]>c<![CDATA[d]]></r>",
    };
    for (const char* text : texts)
        EXPECT_EQ(outcomeOf([&] { return formatXml(text); }), outcomeOf([&] { return formatXmlByTree(text); })) << text;
}

}  // namespace
}  // namespace quillon
