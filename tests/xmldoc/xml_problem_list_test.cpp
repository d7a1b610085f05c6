// Validate's list of problems: every error of its validating parse, up to
// the first that makes the document not well-formed, and no more than the
// limit (the rest counted).

#include "tests/support/xmldoc_oracles/whole_text.h"
#include "xmldoc/xml_validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

struct Row {
    int line;
    int column;
    std::string messageStart;
};

// The list after Validate of the text, whether it raised or not.
ParseProblems problemsOf(const std::string& text, ParseErrorRecord* first = nullptr)
{
    TXMLDocument doc;
    const LineList lines = LineList::fromText(text);
    try {
        validateXml(doc, lines, lines.joined());
    } catch (const EDOMParseError& error) {
        if (first)
            *first = error.record();
    }
    return doc.parseProblems();
}

constexpr const char* kDtd = "<!DOCTYPE r [<!ELEMENT r (a*)><!ELEMENT a EMPTY>]>\r\n";

TEST(XmlProblemListTest, ListsEveryErrorUpToOneThatEndsTheDocument)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"valid", std::string(kDtd) + "<r>\r\n<a/>\r\n</r>", {}},
        {"three validity errors",
         std::string(kDtd) + "<r>\r\n<b/>\r\n<a>x</a>\r\n</r>",
         {{3, 5, "No declaration for element b"},
          {4, 9, "Element a was declared EMPTY"},
          {5, 5, "Element r content does not follow the DTD"}}},
        {"a well-formedness error ends the list",
         std::string(kDtd) + "<r>\r\n<b/>\r\n<a x='1' x='2'/>\r\n<b/>\r\n<a></c>\r\n</r>",
         {{3, 5, "No declaration for element b"}, {4, 15, "Attribute x redefined"}}},
        {"errors in the internal subset",
         "<!DOCTYPE r [\r\n<!ELEMENT r ANY>\r\n<!ELEMENT r EMPTY>\r\n"
         "<!ATTLIST r a ID #IMPLIED b ID #IMPLIED>\r\n]>\r\n<r><c/></r>",
         {{3, 19, "Redefinition of element r"},
          {4, 40, "Element r has too may ID attributes defined : b"},
          {4, 40, "Element r has 2 ID attribute defined in the internal subset : b"},
          {6, 8, "No declaration for element c"}}},
        {"an external DTD that is not read ends the list",
         "<!DOCTYPE r SYSTEM \"r.dtd\">\r\n<r><c/></r>",
         {{1, 28, "The external DTD \"r.dtd\" was not read"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseErrorRecord first;
        const ParseProblems problems = problemsOf(c.text, &first);
        ASSERT_EQ(problems.rows().size(), c.rows.size());
        EXPECT_EQ(problems.more(), 0u);
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const ParseProblem& row = problems.rows()[i];
            EXPECT_EQ(row.line, c.rows[i].line) << i;
            EXPECT_EQ(row.column, c.rows[i].column) << i;
            EXPECT_TRUE(row.message.starts_with(c.rows[i].messageStart)) << i << ": " << row.message;
        }
        // The box shows the first of them.
        if (!c.rows.empty()) {
            EXPECT_EQ(first.line, c.rows[0].line);
            EXPECT_EQ(first.reason, problems.rows()[0].message);
        }
    }
}

// Columns from 1, in characters: a tab is one, a UTF-8 sequence is one.
TEST(XmlProblemListTest, ColumnsCountCharacters)
{
    const struct {
        const char* name;
        std::string text;
        int column;
    } cases[] = {
        // The undeclared attribute, found after its value: 13 characters, 18 bytes.
        {"UTF-8 text and attribute", std::string(kDtd) + "<r>\xE4\xB8\xAD\xE6\x96\x87<b x=\"\xC3\xA9\"/></r>", 14},
        {"tabs", std::string(kDtd) + "<r>\r\n\t\t<b/></r>", 7},
        {"Windows-1252 bytes",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n" + std::string(kDtd) + "<r>\xE9\xE9<b/></r>", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParseProblems problems = problemsOf(c.text);
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.rows()[0].column, c.column);
    }
}

TEST(XmlProblemListTest, PastTheLimitErrorsAreOnlyCounted)
{
    std::string text = "<!DOCTYPE r [<!ELEMENT r EMPTY>]>\r\n<r>\r\n";
    for (std::size_t i = 0; i < ParseProblems::kLimit + 5; ++i)
        text += "<b/>\r\n";
    text += "</r>";
    const ParseProblems problems = problemsOf(text);
    ASSERT_EQ(problems.rows().size(), ParseProblems::kLimit);
    // Five more undeclared elements, and r's own content at its end.
    EXPECT_EQ(problems.more(), 6u);
    EXPECT_EQ(problems.rows().back().line, static_cast<int>(ParseProblems::kLimit) + 2);
}

// Only Validate lists: the parses of Open and the other commands do not.
TEST(XmlProblemListTest, ParsesWithoutValidationListNothing)
{
    for (const std::string& text : {std::string(kDtd) + "<r><b/></r>", std::string("<r><a></r>")}) {
        TXMLDocument doc;
        doc.setXML(LineList::fromText(text));
        try {
            doc.setActive(true);
        } catch (const EDOMParseError&) {
        }
        EXPECT_TRUE(doc.parseProblems().empty()) << text;
    }
}

}  // namespace
}  // namespace quillon
