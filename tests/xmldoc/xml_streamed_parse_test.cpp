// The parse that frees its tree as it goes: for every kind of document and
// every set of parse options, the outcome and the first error of the parse
// that keeps the whole tree.

#include "tests/support/xmldoc_oracles/tree_parse_summary.h"
#include "xmldoc/xml_parser.h"
#include "xmldoc/xml_types.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

// Feeds the same documents to two parsers and requires equal results: treeParseOfLines and
// treeParseOfUnicode are the reference, checkXmlLines and checkXmlUnicode the streamed parse under
// test. The list from cases() serves both comparison tests, with its large documents generated by
// repetition. Each test runs every case under several option sets, and the expectSame helpers
// compare the error record and the problem list, with a text that names the case and options in
// any failure. Since the reference supplies the expected values, a new case needs only a name and
// a text. The last test stands apart and feeds a source that throws.
std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Elements a with the IDs i0, i1, ..., one a line.
std::string manyIds(int count)
{
    std::string text;
    // Numbers start at 0, so 5000 elements end with i4999. The cases that refer to i3, i7 and
    // i4999 rely on those IDs being there.
    for (int i = 0; i < count; ++i)
        text += "<a id=\"i" + std::to_string(i) + "\"/>\n";
    return text;
}

constexpr const char* kListDtd = "<!DOCTYPE r [<!ELEMENT r (a*, b?)><!ELEMENT a EMPTY><!ELEMENT b EMPTY>]>";

constexpr const char* kIdDtd =
    "<!DOCTYPE r [<!ELEMENT r (a*)><!ELEMENT a EMPTY><!ATTLIST a id ID #IMPLIED ref IDREF #IMPLIED>]>\n";

// The text holds raw bytes, not necessarily valid UTF-8 or well-formed XML.
struct Case {
    const char* name;
    std::string text;
};

// Each is a way the tree parse and a parse that drops nodes could part.
std::vector<Case> cases()
{
    // Builds ten nested entities in which each level refers ten times to the one below. l1 stands
    // for 10 * 3 = 30 characters, l2 for 300, and l9 for three billion, from a declaration of well
    // under a kilobyte.
    std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
    // Starts at 1 because each level names level - 1, and l0 is already declared as plain text.
    for (int level = 1; level <= 9; ++level)
        laughs +=
            "<!ENTITY l" + std::to_string(level) + " \"" + repeated("&l" + std::to_string(level - 1) + ";", 10) + "\">";
    laughs += "]>\n";
    return {
        {"well-formed, with a declaration", "<?xml version=\"1.0\" standalone='yes'?>\n<r a=\"1\"><b>t</b></r>\n"},
        {"end tag that does not match", "<r>\n  <a>\n</r>"},
        {"prefix nobody declares", "<r><p:a/></r>"},
        {"attribute twice", "<r a=\"1\" a=\"2\"/>"},
        {"text after the root", "<r/>text"},
        {"no root", "\r\n"},
        {"undeclared entity", "<r>&nope;</r>"},
        {"bytes that are not UTF-8", "<r>\xff\xfe</r>"},
        {"an unknown encoding", "<?xml version=\"1.0\" encoding=\"x-none\"?><r/>"},
        // An entity first read in an attribute value is kept by the tree as
        // text, so "]]>" in it is not parsed again where it would fail.
        {"entity met in an attribute first, then in content", "<!DOCTYPE r [<!ENTITY e \"]]>\">]><r a=\"&e;\">&e;</r>"},
        {"entity met through another one in an attribute, then in content",
         "<!DOCTYPE r [<!ENTITY e \"]]>\"><!ENTITY f \"&e;\">]><r a=\"x&f;\">&e;</r>"},
        {"entity with markup met in an attribute", "<!DOCTYPE r [<!ENTITY e \"<b/>\">]><r a=\"&e;\">&e;</r>"},
        {"entity met in a defaulted attribute",
         "<!DOCTYPE r [<!ENTITY e \"]]>\"><!ATTLIST r a CDATA '&e;'>]><r>&e;</r>"},
        {"entity with markup used twice", "<!DOCTYPE r [<!ENTITY e \"<b>x</b>\">]><r>&e;&e;<c>&e;</c></r>"},
        {"entity with an unclosed element", "<!DOCTYPE r [<!ENTITY e \"<b>\">]><r>&e;</r>"},
        {"billion laughs", laughs + "<r>&l9;</r>"},
        {"billion laughs in an attribute", laughs + "<r a=\"&l9;\"/>"},
        {"text and CDATA next to each other", "<r>a<![CDATA[b]]><![CDATA[c]]>d&amp;e<!--x-->f</r>"},
        {"ID defined twice", std::string(kIdDtd) + "<r><a id=\"x\"/><a id=\"x\"/></r>"},
        {"ID spelled with an entity",
         "<!DOCTYPE r [<!ELEMENT r (a*)><!ELEMENT a EMPTY><!ATTLIST a id ID #IMPLIED>"
         "<!ENTITY x \"k\">]><r><a id=\"&x;\"/><a id=\"k\"/></r>"},
        {"IDREF naming no ID", std::string(kIdDtd) + "<r><a id=\"x\"/><a ref=\"y\"/></r>"},
        {"IDREF naming an ID defined after it", std::string(kIdDtd) + "<r><a ref=\"x\"/><a id=\"x\"/></r>"},
        // The streamed parse moves a filling ID table into a larger one.
        {"thousands of IDs, the last one defined before",
         std::string(kIdDtd) + "<r>\n" + manyIds(5000) + "<a id=\"i7\"/></r>"},
        {"thousands of IDs, IDREFs to an early one and to none",
         std::string(kIdDtd) + "<r>\n<a ref=\"i3\"/>\n" + manyIds(5000) + "<a ref=\"i4999\"/><a ref=\"j1\"/></r>"},
        // Beyond line 65534 libxml2 looks for an element's line among its
        // neighbours, which the streamed parse has partly freed.
        {"IDREF error past line 65535, after an earlier sibling",
         std::string(kIdDtd) + "<r><a/>" + std::string(65540, '\n') + "<a ref=\"y\"/></r>"},
        {"IDREF error past line 65535, at the end of a long line",
         std::string(kIdDtd) + std::string(65540, '\n') + "<r><a/><a ref=\"y\"/></r>"},
        {"content against the declaration",
         "<!DOCTYPE r [<!ELEMENT r (b,c)><!ELEMENT b EMPTY><!ELEMENT c EMPTY><!ELEMENT d EMPTY>]>\n"
         "<r>\n<b/>\n<d/>\n</r>"},
        {"text where only elements may stand", "<!DOCTYPE r [<!ELEMENT r (b*)><!ELEMENT b EMPTY>]><r>x<b/></r>"},
        {"grandchildren against their own declaration",
         "<!DOCTYPE r [<!ELEMENT r (b*)><!ELEMENT b (c)><!ELEMENT c EMPTY>]><r><b><c/></b><b><c/><c/></b></r>"},
        {"required attribute missing", "<!DOCTYPE r [<!ELEMENT r EMPTY><!ATTLIST r a CDATA #REQUIRED>]><r/>"},
        {"external DTD", "<!DOCTYPE r SYSTEM \"r.dtd\"><r/>"},
        {"no document type at all", "<r><a/></r>"},
        {"namespaces, defaults and xml:id",
         "<!DOCTYPE p:r [<!ATTLIST p:r d CDATA 'x'>]><p:r xmlns:p=\"urn:p\" xml:id=\"a b\"><p:c xml:id=\"a "
         "b\"/></p:r>"},
        {"comments and instructions around the root", "<!--a--><?p d?><r/><!--b--><?q?>"},
        // With validation the children of an element whose check needs few
        // of them go before it ends; the error names the first ones only.
        {"many children that follow the model",
         std::string(kListDtd) + "<r>\n" + repeated("<a/>\n", 3000) + "<b/>\n</r>"},
        {"many children, the last breaking the model",
         std::string(kListDtd) + "<r>\n" + repeated("<a/>\n", 3000) + "<b/><a/>\n</r>"},
        {"many children, the first breaking the model",
         std::string(kListDtd) + "<r><b/>\n" + repeated("<a/>\n", 3000) + "</r>"},
        {"a few children that break the model, each on a line",
         std::string(kListDtd) + "<r>\n<b/>\n<a/>\n<!-- c -->\n<?p?>\n</r>"},
        {"text among many children", std::string(kListDtd) + "<r>" + repeated("<a/>\n", 3000) + "x<a/></r>"},
        {"a CDATA section among many children",
         std::string(kListDtd) + "<r>" + repeated("<a/>\n", 3000) + "<![CDATA[ ]]><a/></r>"},
        {"many children from entities",
         "<!DOCTYPE r [<!ELEMENT r (a*, b?)><!ELEMENT a EMPTY><!ELEMENT b EMPTY><!ENTITY e \"<a/> <a/>\">"
         "<!ENTITY f \"&e;<b/>\">]><r>" +
             repeated("&e;\n", 2000) + "&f;</r>"},
        {"an entity breaking the model among many children",
         "<!DOCTYPE r [<!ELEMENT r (a*, b?)><!ELEMENT a EMPTY><!ELEMENT b EMPTY><!ENTITY f \"<a/><b/>\">]><r>" +
             repeated("<a/>", 2000) + "&f;<a/></r>"},
        {"many children with a prefix",
         "<!DOCTYPE r [<!ELEMENT r (p:a*)><!ELEMENT p:a EMPTY><!ATTLIST r xmlns:p CDATA #FIXED 'urn:p'>]>"
         "<r xmlns:p=\"urn:p\">" +
             repeated("<p:a/>", 3000) + "<a/></r>"},
        {"a model that is not deterministic, used twice",
         "<!DOCTYPE s [<!ELEMENT s (r, r)><!ELEMENT r ((a, b) | (a, c))*><!ELEMENT a EMPTY><!ELEMENT b EMPTY>"
         "<!ELEMENT c EMPTY>]><s><r>" +
             repeated("<a/><b/>", 2000) + "</r><r><a/><c/></r></s>"},
        {"an element declared ANY with many children",
         "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT a EMPTY>]><r>" + repeated("<a/>x\n", 3000) + "<b/></r>"},
        {"an element without a declaration with many children",
         "<!DOCTYPE r [<!ELEMENT a EMPTY>]><r>" + repeated("<a/>\n", 3000) + "</r>"},
        {"an element declared EMPTY with white space", "<!DOCTYPE r [<!ELEMENT r EMPTY>]><r> </r>"},
        {"mixed content with many children",
         "<!DOCTYPE r [<!ELEMENT r (#PCDATA | a)*><!ELEMENT a EMPTY>]><r>" + repeated("t<a/>", 3000) + "<b/></r>"},
        {"a standalone document with many children", "<?xml version=\"1.0\" standalone=\"yes\"?>" +
                                                         std::string(kListDtd) + "<r>\n" + repeated("<a/>\n", 3000) +
                                                         "<c/></r>"},
        {"grandchildren against their model, many of them",
         "<!DOCTYPE r [<!ELEMENT r (s*)><!ELEMENT s (a, b?)><!ELEMENT a EMPTY><!ELEMENT b EMPTY>]><r>" +
             repeated("<s><a/><b/></s>\n", 2000) + "<s><b/></s>\n" + repeated("<s><a/></s>\n", 2000) + "</r>"},
        // (One name only: libxml2 checks the references of different names
        // in an order of its own that changes from run to run.)
        {"IDREF errors past line 65535 among many children",
         std::string(kIdDtd) + "<r>\n" + repeated("<a/>\n", 65530) + repeated("<a ref=\"y\"/>\n", 8) +
             repeated("<a/>\n", 100) + "<a\nref=\"y\"/>\n<a ref=\"y\"/></r>"},
        {"an IDREF error on the last child, which starts before line 65535 and ends after",
         std::string(kIdDtd) + "<r>\n" + repeated("<a/>\n", 65530) + "<a/><a\n\n\n\n\n\n\nref=\"y\"/></r>"},
        {"an IDREF error on the last child past line 65535 after a long sibling",
         std::string(kIdDtd) + "<r>\n" + repeated("<a/>\n", 65530) + "<a\n\n\n\n\n\n\n/>\n<a ref=\"y\"/></r>"},
        {"deep nesting", repeated("<e>", 300) + repeated("</e>", 300)},
        {"too deep", repeated("<e>", 5000)},
    };
}

// Compares the problems in order, position by position, so the same problems in another sequence
// also fail.
void expectSameProblems(const ParseProblems& streamed, const ParseProblems& tree, const std::string& where)
{
    // Must come first, because the loop indexes both lists by the length of the tree's. A failed
    // ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_EQ(streamed.rows().size(), tree.rows().size()) << where;
    for (std::size_t i = 0; i < tree.rows().size(); ++i) {
        EXPECT_EQ(streamed.rows()[i].line, tree.rows()[i].line) << where << ", problem " << i;
        EXPECT_EQ(streamed.rows()[i].column, tree.rows()[i].column) << where << ", problem " << i;
        EXPECT_EQ(streamed.rows()[i].message, tree.rows()[i].message) << where << ", problem " << i;
    }
    // Compared separately, since equal rows alone do not show that the two parses agree on more().
    EXPECT_EQ(streamed.more(), tree.more()) << where;
}

// Uses EXPECT throughout, so one run shows every field that differs. The source text is compared
// too, so both parses must quote the same line and not just report the same position.
void expectSameRecord(const ParseErrorRecord& streamed, const ParseErrorRecord& tree, const std::string& where)
{
    EXPECT_EQ(streamed.errorCode, tree.errorCode) << where;
    EXPECT_EQ(streamed.line, tree.line) << where;
    EXPECT_EQ(streamed.linePos, tree.linePos) << where;
    EXPECT_EQ(streamed.reason, tree.reason) << where;
    EXPECT_EQ(streamed.srcText, tree.srcText) << where;
}

TEST(XmlStreamedParseTest, EndsAsTheTreeParseEnds)
{
    // The four combinations of two flags: neither, each alone, and both. Validation and white
    // space are crossed because white space between elements is what many of the validated
    // documents contain.
    const unsigned optionSets[] = {0, poPreserveWhiteSpace, poValidateOnParse,
                                   poValidateOnParse | poPreserveWhiteSpace};
    for (const Case& c : cases()) {
        // Split into lines once per case, so both parsers and all option sets read exactly the
        // same input.
        const LineList lines = LineList::fromText(c.text);
        for (unsigned options : optionSets) {
            const std::string where = std::string(c.name) + ", options " + std::to_string(options);
            const TreeParseSummary tree = treeParseOfLines(lines, options);
            const StreamOutcome streamed = checkXmlLines(lines, options);
            // An ASSERT, because the remaining comparisons mean little once one parse succeeds and
            // the other fails. It ends the whole test, so later cases are not run; the message
            // carries the reasons from both records.
            ASSERT_EQ(streamed.succeeded, tree.succeeded)
                << where << ": " << tree.record.reason << streamed.record.reason;
            // Checked for successful parses as well, so an error left in the record of a good
            // document is also found.
            expectSameRecord(streamed.record, tree.record, where);
            expectSameProblems(streamed.problems, tree.problems, where);
            // The declaration, root element and document type are compared only for documents that
            // both parsers accepted.
            if (!tree.succeeded)
                continue;
            EXPECT_EQ(streamed.declaration, tree.declaration) << where;
            // Not taken from the reference: a document that parsed successfully has a root
            // element.
            EXPECT_TRUE(streamed.hasElement) << where;
            EXPECT_EQ(streamed.hasDocumentType, tree.hasDocumentType) << where;
        }
    }
}

// Compares success and the error record only; the problem list and the declaration are covered by
// the test above.
TEST(XmlStreamedParseTest, UnicodeTextFromASourceEndsAsTheTreeParseEnds)
{
    for (const Case& c : cases()) {
        // Only validation is switched here. The conversion to unsigned gives both list elements
        // the same type, which the braced list needs.
        for (unsigned options : {0u, unsigned(poValidateOnParse)}) {
            const std::string where = std::string(c.name) + ", options " + std::to_string(options);
            const TreeParseSummary tree = treeParseOfUnicode(c.text, options);
            // Hands out the text through the TextSource interface instead of as one string. It is
            // used up by the parse, so it serves for one call only.
            PiecesSource source(c.text);
            const StreamOutcome streamed = checkXmlUnicode(
                source,
                [&c](int line) {
                    // Starts a fresh source for each request, because the parse has already read
                    // from the other one. The line is found by reading the text again from its
                    // beginning.
                    PiecesSource again(c.text);
                    return lineOfSource(again, line);
                },
                options);
            ASSERT_EQ(streamed.succeeded, tree.succeeded) << where;
            expectSameRecord(streamed.record, tree.record, where);
        }
    }
}

// A source that cannot be read to its end: what it raises comes before any
// parse error, as when the whole text is decoded before the parse.
TEST(XmlStreamedParseTest, WhatTheSourceRaisesComesFirst)
{
    // Serves three pieces and then throws. The second piece is an end tag that does not match the
    // open element, so a parse error is already due before the fourth read. A parser that stopped
    // at that error would return normally and never meet the exception, and the test would fail.
    class FailingSource final : public TextSource {
    public:
        std::size_t read(char* buffer, std::size_t length) override
        {
            // served_ counts the pieces handed out: reads one to three return text, and the fourth
            // throws.
            if (served_ >= 3)
                throw std::runtime_error("cannot decode");
            const std::string_view pieces[] = {"<r>", "</a>", "<b/>"};
            const std::string_view piece = pieces[served_++];
            // Keeps within the caller's buffer. Each piece is served by a single call, so the
            // buffer is expected to hold at least four bytes, the length of the longest piece.
            const std::size_t n = std::min(length, piece.size());
            std::copy_n(piece.data(), n, buffer);
            return n;
        }
        // Declares that read may throw, as it does here on the fourth call.
        bool canFail() const override { return true; }

    private:
        int served_ = 0;
    };
    FailingSource source;
    // The line callback can return an empty string because no error record is examined; the only
    // result that counts is the exception, which must arrive with its type unchanged.
    EXPECT_THROW(checkXmlUnicode(
                     source, [](int) { return std::string(); }, 0),
                 std::runtime_error);
}

}  // namespace
}  // namespace quillon
