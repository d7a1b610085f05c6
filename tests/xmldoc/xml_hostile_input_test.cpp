// Hostile documents: entity expansion bombs and documents that name external
// resources. Nothing may hang, exhaust memory or be read from outside.

#include "xmldoc/xml_document.h"
#include "xmldoc_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using test::activeDocument;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kFixtures = std::string(QUILLON_FIXTURES_DIR) + "/xmldoc/";

// Each entity holds ten references to the one below it. lol1 stands for 30 characters, lol2 for
// 300, and lol9 for 3,000,000,000, from a text of less than a kilobyte.
std::string billionLaughsDtd()
{
    // The element and the attribute are declared so that the same text is acceptable when
    // validating. Otherwise a validity error could be reported in place of the entity error the
    // test looks for.
    std::string dtd =
        "<!DOCTYPE r [\r\n<!ELEMENT r (#PCDATA)>\r\n<!ATTLIST r a CDATA #IMPLIED>\r\n"
        "<!ENTITY lol0 \"lol\">\r\n";
    for (int level = 1; level <= 9; ++level) {
        dtd += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i)
            dtd += "&lol" + std::to_string(level - 1) + ";";
        dtd += "\">\r\n";
    }
    return dtd + "]>\r\n";
}

// The attack without nesting: one entity of 50,000 characters, which the callers refer to 50,000
// times. About 200 KB of text would expand to 2,500,000,000 characters, and no entity refers to
// another.
std::string quadraticDtd()
{
    return "<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ATTLIST r a CDATA #IMPLIED><!ENTITY a \"" + std::string(50000, 'A') +
           "\">]>\r\n";
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(XmlHostileInputTest, EntityBombsNeitherHangNorBlowUp)
{
    // parseError means the document has to be refused. errorOrCompact also allows it to parse,
    // provided that the references are not expanded when it is written.
    enum class Expect { parseError, errorOrCompact };
    struct Case {
        const char* name;
        std::string text;
        Expect expect;
    };
    const Case cases[] = {
        {"billion laughs in content", billionLaughsDtd() + "<r>&lol9;</r>", Expect::parseError},
        {"billion laughs in an attribute", billionLaughsDtd() + "<r a=\"&lol9;\"/>", Expect::parseError},
        {"quadratic blowup in content", quadraticDtd() + "<r>" + repeated("&a;", 50000) + "</r>",
         Expect::errorOrCompact},
        {"quadratic blowup in an attribute", quadraticDtd() + "<r a=\"" + repeated("&a;", 50000) + "\"/>",
         Expect::errorOrCompact},
    };
    for (const Case& c : cases) {
        // Entities may be treated differently under each option, so each case runs with none, with
        // white space kept and with validation, on a new document each time.
        for (unsigned options : {0u, unsigned(poPreserveWhiteSpace), unsigned(poValidateOnParse)}) {
            TXMLDocument doc;
            doc.setParseOptions(options);
            doc.setXMLText(c.text);
            try {
                doc.setActive(true);
            } catch (const EDOMParseError& error) {
                // Leaves out the first letter so that both "Entity" and "entity" match.
                EXPECT_THAT(error.record().reason, HasSubstr("ntity")) << c.name;
                // A refusal is acceptable under either expectation, so only a document that parsed
                // goes on to the checks below.
                continue;
            }
            EXPECT_EQ(c.expect, Expect::errorOrCompact) << c.name << " parsed with options " << options;
            // References stay references when written out again.
            doc.setVersion("1.0");
            // Twice the source leaves room for the added declaration, yet is thousands of times
            // below the expanded size.
            EXPECT_LT(doc.XMLText().size(), 2 * c.text.size()) << c.name;
        }
    }
}

// Each document is tried twice: it must load without validation and fail with it. The search for
// LEAKED proves something only as long as the marker fixtures contain that word.
TEST(XmlHostileInputTest, ExternalResourcesAreNeverRead)
{
    struct Case {
        const char* name;
        std::string text;
        const char* kindInReason;
    };
    const Case cases[] = {
        {"external DTD", "<!DOCTYPE r SYSTEM \"" + kFixtures + "external_marker.dtd\">\r\n<r>&marker;</r>",
         "external DTD"},
        {"public DTD", "<!DOCTYPE r PUBLIC \"-//Q//X//EN\" \"" + kFixtures + "external_marker.dtd\">\r\n<r/>",
         "external DTD"},
        {"external entity",
         "<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY e SYSTEM \"" + kFixtures + "external_marker.txt\">]>\r\n<r>&e;</r>",
         "external entity"},
        {"external parameter entity",
         "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + kFixtures + "external_marker.dtd\"> %p; <!ELEMENT r ANY>]>\r\n<r/>",
         "external parameter entity"},
        {"external DTD over the network", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/x.dtd\">\r\n<r/>", "external DTD"},
    };
    for (const Case& c : cases) {
        // Without validation the document parses and references stay as they are.
        auto doc = activeDocument(c.text);
        doc->setVersion("1.0");
        const std::string written = doc->XMLText();
        EXPECT_THAT(written, Not(HasSubstr("LEAKED"))) << c.name;
        // The document type must still be written, so leaving the resource unread does not lose
        // the reference to it.
        EXPECT_THAT(written, HasSubstr("<!DOCTYPE r")) << c.name;

        // Validation cannot be done without them, and says so.
        TXMLDocument validating;
        validating.setParseOptions(poValidateOnParse);
        validating.setXMLText(c.text);
        try {
            validating.setActive(true);
            ADD_FAILURE() << c.name << " validated";
        } catch (const EDOMParseError& error) {
            // The reason has to name the kind of resource and say that it was not read. A validity
            // error that merely follows from the missing declarations would not do.
            EXPECT_THAT(error.record().reason, HasSubstr(c.kindInReason)) << c.name;
            EXPECT_THAT(error.record().reason, HasSubstr("was not read")) << c.name;
            EXPECT_THAT(error.what(), Not(HasSubstr("LEAKED"))) << c.name;
        }
    }
}

// The entity has no declaration that was read. This is not a well-formedness error, because the
// external DTD might declare it, so the reference stays in the tree as a node.
TEST(XmlHostileInputTest, UnexpandedEntityReferenceShowsNoChildren)
{
    auto doc = activeDocument("<!DOCTYPE r SYSTEM \"" + kFixtures + "external_marker.dtd\"><r>&marker;</r>");
    const auto children = doc->documentElement().childNodes();
    // Stops the test here if the count is wrong, since the lines below index the first child.
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].nodeType(), NodeType::ntEntityRef);
    EXPECT_EQ(children[0].nodeName(), "marker");
    EXPECT_TRUE(children[0].childNodes().empty());
}

TEST(XmlHostileInputTest, InternalSubsetIsWrittenBack)
{
    // One declaration of each kind plus a comment. The entity value contains a reference of its
    // own, which must come back as written and not as a bare ampersand.
    const std::string text =
        "<!DOCTYPE r [\r\n<!ELEMENT r (#PCDATA|b)*>\r\n<!ATTLIST r id ID #IMPLIED>\r\n<!ENTITY e \"x&amp;y\">\r\n"
        "<!NOTATION n SYSTEM \"viewer\">\r\n<!-- note -->\r\n]>\r\n<r id=\"i\">&e;</r>";
    auto doc = activeDocument(text, poValidateOnParse);
    doc->setVersion("1.0");
    // Each declaration as the text has it.
    const std::string written = doc->XMLText();
    // The version set above adds the first line and writing adds the final line break. Everything
    // between them is the input unchanged, including the reference to e in the content, even
    // though the document was validated.
    EXPECT_EQ(written, "<?xml version=\"1.0\"?>\r\n" + text + "\r\n");
    // What was written parses and validates again.
    auto again = activeDocument(written, poValidateOnParse);
    EXPECT_TRUE(again->Active());
}

}  // namespace
}  // namespace quillon
