// XPath over the editor's lines: node-sets as rows with their places and
// paths, values, invalid expressions, the prefixes bound, the path at a place.

#include "xmldoc/xml_errors.h"
#include "xmldoc/xpath_query.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using ::testing::HasSubstr;

// Lines 0 to 11; line 3 holds a two-byte character before <d:date>.
const char* const kCatalog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- shelf -->\n"
    "<catalog xmlns=\"urn:cat\" xmlns:d=\"urn:dc\">\n"
    "  <book id=\"b1\"><title>Alpha</title><d:publisher>North \xC3\xA9</d:publisher><d:date>2001</d:date></book>\n"
    "  <book id=\"b2\">\n"
    "    <title>B\xC3\xA9ta &amp; more</title>\n"
    "    <?note keep?>\n"
    "    <![CDATA[raw <x>]]>\n"
    "  </book>\n"
    "  <book\n"
    "    id=\"b3\"><title lang=\"en\">Gamma</title></book>\n"
    "</catalog>\n";

// Runs XPath expressions over the lines of one small catalog through evaluateXPath, and compares
// node-sets, single values and errors with tables of expected results; single tests then cover the
// row cap, the selection for a jump, the prefixes bound and unusual markup. Lines and columns
// count from 0, and columns count characters. The last table goes the other way, from a place in
// the text to a path through xpathAt. Row is the flat form in which a found node is compared with
// an expected one.
struct Row {
    int line;
    int column;
    std::string path;
    std::string text;
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must not occur twice in its table. An empty rows list still expects a node-set, one with
// nothing in it.
struct NodeCase {
    const char* name;
    std::string expression;
    std::vector<Row> rows;
};

class XPathNodeSets : public ::testing::TestWithParam<NodeCase> {};

TEST_P(XPathNodeSets, ListEachNodeWithItsPlacePathAndText)
{
    const NodeCase& c = GetParam();
    const XPathResult result = evaluateXPath(LineList::fromText(kCatalog), c.expression);
    ASSERT_EQ(result.kind, XPathResult::Kind::nodes);
    // Zero shows that the default cap cut nothing off, so the row counts can be compared directly.
    EXPECT_EQ(result.more, 0u);
    std::vector<Row> rows;
    for (const XPathRow& row : result.rows)
        rows.push_back({row.place.line, row.place.column, row.path, row.text});
    // This has to be an ASSERT: the loop below indexes both lists by the same number and would run
    // past the shorter one.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(rows[i].line, c.rows[i].line);
        EXPECT_EQ(rows[i].column, c.rows[i].column);
        EXPECT_EQ(rows[i].path, c.rows[i].path);
        EXPECT_EQ(rows[i].text, c.rows[i].text);
    }
}

// The default namespace is reached through the prefix default, while the paths leave that prefix
// out; an unprefixed //book means no namespace and finds nothing. In the second book, white space
// before the title, before the instruction and before the CDATA section makes three text nodes, so
// the section is text()[4]. Row texts are trimmed, with inner white space reduced to one blank.
// The literals are split before 2001 because a hex escape takes in all hex digits that follow it.
INSTANTIATE_TEST_SUITE_P(
    Catalog, XPathNodeSets,
    ::testing::Values(
        NodeCase{"ElementsOfTheDefaultNamespace",
                 "//default:book",
                 {{3, 2, "/catalog/book[1]",
                   "AlphaNorth \xC3\xA9"
                   "2001"},
                  {4, 2, "/catalog/book[2]", "B\xC3\xA9ta & more raw <x>"},
                  {9, 2, "/catalog/book[3]", "Gamma"}}},
        NodeCase{"AttributesEvenOnTheStartTagsNextLine",
                 "//default:book/@id",
                 {{3, 8, "/catalog/book[1]/@id", "b1"},
                  {4, 8, "/catalog/book[2]/@id", "b2"},
                  {10, 4, "/catalog/book[3]/@id", "b3"}}},
        NodeCase{"ColumnsCountCharactersNotBytes", "//d:date", {{3, 70, "/catalog/book[1]/d:date", "2001"}}},
        NodeCase{"TextNode", "//default:title[@lang]/text()", {{10, 29, "/catalog/book[3]/title/text()", "Gamma"}}},
        NodeCase{"CdataSectionCountsAmongTheTextNodes",
                 "//default:book[2]/text()[contains(., 'raw')]",
                 {{7, 4, "/catalog/book[2]/text()[4]", "raw <x>"}}},
        NodeCase{"CommentBeforeTheRoot", "/comment()", {{1, 0, "/comment()", "shelf"}}},
        NodeCase{"ProcessingInstruction",
                 "//processing-instruction()",
                 {{6, 4, "/catalog/book[2]/processing-instruction('note')", "keep"}}},
        NodeCase{"Union",
                 "//d:date | /default:catalog",
                 {{2, 0, "/catalog",
                   "AlphaNorth \xC3\xA9"
                   "2001 B\xC3\xA9ta & more raw <x> Gamma"},
                  {3, 70, "/catalog/book[1]/d:date", "2001"}}},
        NodeCase{"NothingMatches", "//book", {}}),
    [](const ::testing::TestParamInfo<NodeCase>& info) { return std::string(info.param.name); });

// Here the expected result is one string, whatever the kind: numbers and booleans are compared in
// the form in which they are shown.
struct ValueCase {
    const char* name;
    std::string expression;
    XPathResult::Kind kind;
    std::string value;
};

class XPathValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(XPathValues, ShowAsOneValue)
{
    const ValueCase& c = GetParam();
    const XPathResult result = evaluateXPath(LineList::fromText(kCatalog), c.expression);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.value, c.value);
    // A value has no place in the text, so a result of these kinds must carry no rows.
    EXPECT_TRUE(result.rows.empty());
}

// Whole numbers show without a decimal part: three books give "3", and divided by 2 they give
// "1.5". Comparing a node-set with a string is true if one of its nodes equals it, and no title is
// 'none', so the last case is false.
INSTANTIATE_TEST_SUITE_P(
    Catalog, XPathValues,
    ::testing::Values(ValueCase{"Count", "count(//default:book)", XPathResult::Kind::number, "3"},
                      ValueCase{"Fraction", "count(//default:book) div 2", XPathResult::Kind::number, "1.5"},
                      ValueCase{"Infinity", "1 div 0", XPathResult::Kind::number, "Infinity"},
                      ValueCase{"String", "string(//default:book[3]/@id)", XPathResult::Kind::string, "b3"},
                      ValueCase{"BooleanTrue", "boolean(//d:date)", XPathResult::Kind::boolean, "true"},
                      ValueCase{"BooleanFalse", "//default:title = 'none'", XPathResult::Kind::boolean, "false"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// The position counts from 1, in characters of the expression, and 0 stands for an error reported
// without a place.
struct InvalidCase {
    const char* name;
    std::string expression;
    std::string reason;
    int position;
};

class XPathInvalid : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(XPathInvalid, GiveLibxml2sReasonAndThePosition)
{
    const InvalidCase& c = GetParam();
    // Only XPathExpressionError is caught, so a parse error of the catalog would end the test as
    // an unexpected exception and not pass for an invalid expression.
    try {
        evaluateXPath(LineList::fromText(kCatalog), c.expression);
        FAIL() << "no error";
    } catch (const XPathExpressionError& error) {
        EXPECT_EQ(error.reason(), c.reason);
        EXPECT_EQ(error.position(), c.position);
        EXPECT_THAT(error.what(), HasSubstr(c.reason));
    }
}

// Both syntax errors lie just past the end: "//default:book[" has 15 characters, which gives 16.
// The last expression has 7 characters but 8 bytes, so 8 is right and a count in bytes would give
// 9.
INSTANTIATE_TEST_SUITE_P(
    Catalog, XPathInvalid,
    ::testing::Values(InvalidCase{"UnclosedPredicate", "//default:book[", "Invalid expression", 16},
                      InvalidCase{"UnknownPrefix", "//nope:book", "Undefined namespace prefix", 0},
                      InvalidCase{"UnknownFunction", "fly()", "Unregistered function", 0},
                      InvalidCase{"PositionInCharacters", "'\xC3\xA9' = (", "Invalid expression", 8}),
    [](const ::testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });

// A fault in the text has a different exception type from a fault in the expression, and here the
// expression itself is valid.
TEST(XPathQuery, TextThatDoesNotParseRaisesTheParseError)
{
    EXPECT_THROW(evaluateXPath(LineList::fromText("<a><b></a>"), "/a"), EDOMParseError);
}

TEST(XPathQuery, ListStopsAtTheCapAndCountsTheRest)
{
    // The catalog has nine elements: the root, three books, three titles, a publisher and a date.
    // A cap of 2 keeps the root and the first book in document order, leaves 7 in more, and
    // count() gives the full 9.
    const XPathResult result = evaluateXPath(LineList::fromText(kCatalog), "//*", 2);
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[1].path, "/catalog/book[1]");
    EXPECT_EQ(result.more, 7u);
    EXPECT_EQ(result.count(), 9u);
}

TEST(XPathQuery, JumpSelectsTheStartTagOrTheAttributesValue)
{
    const XPathResult tags = evaluateXPath(LineList::fromText(kCatalog), "//default:book[3]");
    ASSERT_EQ(tags.rows.size(), 1u);
    EXPECT_EQ(tags.rows[0].selectFrom, (EditorPlace{9, 2}));
    EXPECT_EQ(tags.rows[0].selectTo, (EditorPlace{10, 12}));
    const XPathResult values = evaluateXPath(LineList::fromText(kCatalog), "//default:book[3]/@id");
    ASSERT_EQ(values.rows.size(), 1u);
    EXPECT_EQ(values.rows[0].selectFrom, (EditorPlace{10, 8}));
    EXPECT_EQ(values.rows[0].selectTo, (EditorPlace{10, 10}));
}

TEST(XPathQuery, PrefixesComeFromTheRootAndThePathToTheDeepestElement)
{
    // The deepest element is q:c, reached through r, a and b, so top and q are bound in that
    // order. The element z lies off that path, so its prefix w stays unbound and using it in an
    // expression is an error.
    const LineList lines =
        LineList::fromText("<r xmlns:top=\"urn:top\"><a><b xmlns:q=\"urn:q\"><q:c/></b></a><z xmlns:w=\"urn:w\"/></r>");
    std::vector<std::string> bound;
    for (const XPathPrefix& prefix : xpathPrefixes(lines))
        bound.push_back(prefix.prefix + "=" + prefix.uri);
    EXPECT_EQ(bound, (std::vector<std::string>{"top=urn:top", "q=urn:q"}));
    EXPECT_EQ(evaluateXPath(lines, "//q:c").rows.size(), 1u);
    EXPECT_THROW(evaluateXPath(lines, "//w:z"), XPathExpressionError);
}

TEST(XPathQuery, EntityReferencesAndWideCharactersKeepTheCountInStep)
{
    // Each part could upset a count of tags or columns: the entity brings in an element with no
    // tag on this line, the comment in the subset holds tags that are not elements, and an
    // attribute value holds a '>'. The reference &#233; is one character to the parser but fills
    // columns 16 to 21, so <c/> starts at 22.
    const LineList lines = LineList::fromText(
        "<!DOCTYPE r [<!ENTITY e \"<i>x</i>\"><!-- <r><b/> -->]>\n"
        "<r>&e;<b a='>'/>&#233;<c/></r>");
    const XPathResult result = evaluateXPath(lines, "/r/b | /r/c");
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0].place, (EditorPlace{1, 6}));
    EXPECT_EQ(result.rows[1].place, (EditorPlace{1, 22}));
}

// An empty path is the expected answer for a place that belongs to no element.
struct PlaceCase {
    const char* name;
    EditorPlace place;
    std::string path;
};

class XPathAt : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(XPathAt, GivesThePathOfTheNodeThere)
{
    EXPECT_EQ(xpathAt(LineList::fromText(kCatalog), GetParam().place), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Catalog, XPathAt,
                         ::testing::Values(PlaceCase{"AttributeName", {3, 9}, "/catalog/book[1]/@id"},
                                           PlaceCase{"AttributeValue", {10, 9}, "/catalog/book[3]/@id"},
                                           PlaceCase{"TextInsideAnElement", {3, 25}, "/catalog/book[1]/title"},
                                           PlaceCase{"StartTagAfterAWideCharacter", {3, 72}, "/catalog/book[1]/d:date"},
                                           PlaceCase{"StartTagsName", {9, 4}, "/catalog/book[3]"},
                                           PlaceCase{"EndTag", {11, 3}, "/catalog"},
                                           PlaceCase{"BeforeTheRoot", {1, 3}, ""}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
