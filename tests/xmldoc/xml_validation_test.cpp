// The Validate command's core: its own validating parse, the Unicode parse
// after it, and the object's parse options left alone.

#include "tests/support/xmldoc_oracles/whole_text.h"
#include "xmldoc/xml_validation.h"
#include "xmldoc_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using ::testing::HasSubstr;

constexpr const char* kDtd = "<!DOCTYPE r [<!ELEMENT r (a*)><!ELEMENT a EMPTY>]>\r\n";

TEST(XmlValidationTest, ValidDocumentsGiveARecordWithoutError)
{
    // Without a document type, being well-formed is enough. With it, the line breaks and
    // indentation around a must pass too, since (a*) is element content, where white space is
    // allowed.
    for (std::string text : {std::string("<r>\r\n  <a/>\r\n</r>"), std::string(kDtd) + "<r>\r\n  <a/>\r\n</r>"}) {
        TXMLDocument doc;
        const LineList lines = LineList::fromText(text);
        const ValidationOutcome outcome = validateXml(doc, lines, lines.joined());
        EXPECT_TRUE(outcome.valid) << text;
        EXPECT_EQ(outcome.record.errorCode, 0) << text;
        EXPECT_TRUE(doc.Active());
    }
}

TEST(XmlValidationTest, NotWellFormedOrInvalidRaisesTheParseError)
{
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"missing end tag", "<r>\r\n  <a>\r\n</r>", 3, "mismatch"},
        {"element not allowed", std::string(kDtd) + "<r>\r\n  <b/>\r\n</r>", 3, "b"},
        {"external DTD not read", "<!DOCTYPE r SYSTEM \"r.dtd\">\r\n<r/>", 1, "external DTD \"r.dtd\" was not read"},
    };
    for (const Case& c : cases) {
        TXMLDocument doc;
        const LineList lines = LineList::fromText(c.text);
        try {
            validateXml(doc, lines, lines.joined());
            // ADD_FAILURE does not leave the test function, unlike FAIL, so the check after the
            // handler and the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EDOMParseError& error) {
            EXPECT_EQ(error.record().line, c.line) << c.name;
            EXPECT_THAT(error.record().reason, HasSubstr(c.reasonPart)) << c.name;
        }
        EXPECT_FALSE(doc.Active()) << c.name;
    }
}

// Well-formed documents that only validation refuses: they open and save,
// and Validate names the problem.
TEST(XmlValidationTest, ValidityProblemsFailOnlyValidate)
{
    struct Case {
        const char* name;
        std::string text;
        const char* reasonPart;
    };
    // Each text breaks one validity rule and is otherwise well-formed. In the last case refs="a b"
    // names two IDs: a exists on the same element, so the reason must name b alone.
    const Case cases[] = {
        {"ID defined twice",
         "<!DOCTYPE r [<!ELEMENT r (a*)><!ELEMENT a EMPTY><!ATTLIST a id ID #IMPLIED>]>\r\n"
         "<r><a id=\"Ac999\"/><a id=\"Ac999\"/></r>",
         "ID Ac999 already defined"},
        {"element declared twice", "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT r ANY>]>\r\n<r/>",
         "Redefinition of element r"},
        {"two ID attributes", "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r a ID #IMPLIED b ID #IMPLIED>]>\r\n<r/>", "ID"},
        {"default that does not fit", "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r a NMTOKEN 'a b'>]>\r\n<r/>",
         "invalid default value"},
        {"enumeration token twice", "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r a (one|two|two) #IMPLIED>]>\r\n<r/>",
         "two duplicated"},
        {"system literal that is no URI",
         "<!DOCTYPE r [<!ELEMENT r ANY><!NOTATION gif SYSTEM 'gif'>"
         "<!ENTITY image SYSTEM \"d:\\pics\\a.gif\" NDATA gif>]>\r\n<r/>",
         "Invalid URI"},
        {"IDREF naming no ID",
         "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r idref IDREF #IMPLIED>]>\r\n<r idref=\"d36d\"/>",
         "IDREF attribute idref references an unknown ID \"d36d\""},
        {"IDREFS naming no ID",
         "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r id ID #IMPLIED refs IDREFS #IMPLIED>]>\r\n<r id=\"a\" refs=\"a "
         "b\"/>",
         "unknown ID \"b\""},
    };
    for (const Case& c : cases) {
        const LineList lines = LineList::fromText(c.text);
        // Both option sets must open the document, so keeping white space plays no part in the
        // result. The cast gives the list a single element type, which the loop over a braced list
        // needs.
        for (unsigned options : {unsigned(poPreserveWhiteSpace), 0u}) {
            TXMLDocument doc;
            doc.setParseOptions(options);
            doc.setXML(lines);
            EXPECT_NO_THROW(doc.setActive(true)) << c.name;
            EXPECT_TRUE(doc.Active()) << c.name;
        }
        // A fresh object, so the failure comes from validateXml itself and not from the text or
        // options set in the loop above.
        TXMLDocument doc;
        try {
            validateXml(doc, lines, lines.joined());
            ADD_FAILURE() << c.name << ": valid";
        } catch (const EDOMParseError& error) {
            EXPECT_THAT(error.record().reason, HasSubstr(c.reasonPart)) << c.name;
            // Only the presence of a position is checked: lines count from 1, so 0 would mean that
            // the record has none.
            EXPECT_GE(error.record().line, 1) << c.name;
        }
    }
}

TEST(XmlValidationTest, EmptyEditorFailsOnlyInTheUnicodeParse)
{
    TXMLDocument doc;
    const ValidationOutcome outcome = validateXml(doc, LineList(), "");
    EXPECT_FALSE(outcome.valid);
    EXPECT_NE(outcome.record.errorCode, 0);
    EXPECT_EQ(outcome.record.line, 1);
    EXPECT_FALSE(outcome.record.reason.empty());
}

TEST(XmlValidationTest, UnicodeParseValidatesToo)
{
    TXMLDocument doc;
    const LineList lines = LineList::fromText(std::string(kDtd) + "<r/>");
    const ValidationOutcome outcome = validateXml(doc, lines, std::string(kDtd) + "<r>\n<b/></r>");
    EXPECT_FALSE(outcome.valid);
    EXPECT_EQ(outcome.record.line, 3);
    EXPECT_EQ(outcome.record.srcText, "<b/></r>");
}

TEST(XmlValidationTest, LeavesTheParseOptionsAsTheyWere)
{
    TXMLDocument doc;
    const std::string text = "<r>\r\n  <a/>\r\n</r>";
    const LineList lines = LineList::fromText(text);
    validateXml(doc, lines, lines.joined());
    EXPECT_EQ(doc.ParseOptions(), unsigned(poPreserveWhiteSpace));

    // A later command keeps white space and does not validate.
    doc.setXMLText(std::string(kDtd) + "<r>\r\n  <b/>\r\n</r>");
    // The DTD declares no b, so activation would throw here if validation were still on. The check
    // below would also fail if the indentation before <b/> had been dropped.
    doc.setActive(true);
    doc.setEncoding("UTF-8");
    EXPECT_THAT(doc.XMLText(), HasSubstr("<r>\r\n  <b/>\r\n</r>"));
}

}  // namespace
}  // namespace quillon
