// The benchmark documents must be what the measurements assume: about the
// asked size, well-formed and valid against their own DTD (Validate and
// xmllint --valid are timed on them), free of the word Find looks for, and
// without a comment end when asked (the "<!--" typing case relies on it).
#include "bench/xml_generator.h"

#include <libxml/parser.h>
#include <libxml/valid.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace quillon::bench {
namespace {

// Parses, with DTD validation when asked; true when the text is well-formed
// and, if asked, valid.
bool parses(const std::string& text, bool validating)
{
    // The context is made by hand because the verdict on validity stays in it: a document that
    // breaks its DTD is still returned as a tree, so a non-null `doc` alone proves only that the
    // text is well-formed.
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    xmlDocPtr doc = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), "generated.xml", nullptr,
                                      (validating ? XML_PARSE_DTDVALID : 0) | XML_PARSE_NONET | XML_PARSE_NOERROR |
                                          XML_PARSE_NOWARNING);
    // Read before the context is freed below. The null test comes first, so text that is not
    // well-formed fails without a look at the flag.
    const bool valid = doc != nullptr && (!validating || context->valid != 0);
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(context);
    return valid;
}

// Counts newline characters, so a last line without one is left out: "a\nb" gives 1.
std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct SizeCase {
    const char* name;
    GeneratorTarget target;
};

// Only carries the parameter type for TEST_P. Its tests register as Targets/GeneratedDocument, so
// the plain TESTs below can share the bare suite name although they use another fixture class.
class GeneratedDocument : public testing::TestWithParam<SizeCase> {};

TEST_P(GeneratedDocument, HasTheAskedSizeAndIsValid)
{
    const GeneratorTarget& target = GetParam().target;
    const std::string text = generateCatalogue(target);
    EXPECT_GE(text.size(), target.minBytes);
    EXPECT_GE(lineCount(text), target.minLines);
    // Past the smallest possible document, the overshoot is at most about one item.
    if (target.minBytes > 10000 && target.minLines == 0) {
        // A 300000-byte target must stay below 301024 bytes. "tiny" asks for a single byte, which
        // the fixed parts of a document exceed anyway, so it skips this bound.
        EXPECT_LT(text.size(), target.minBytes + 1024);
    }
    // Checked only when lines are the sole demand; with a byte minimum as well, the bytes could
    // push the line count up. 20000 lines asked allow at most 20019.
    if (target.minLines > 0 && target.minBytes == 0) {
        EXPECT_LT(lineCount(text), target.minLines + 20);
    }
    // Without a DTD there is nothing to be valid against, so those cases are tested for
    // well-formedness alone.
    EXPECT_TRUE(parses(text, target.documentType));
    EXPECT_EQ(text.find(kMissingWord), std::string::npos);
    // Compares two truths, so it fails both when a comment appears unasked and when a document
    // that should have comments has none.
    EXPECT_EQ(text.find("-->") == std::string::npos, !target.comments);
    // A very short document may end before the generator has reached a CDATA section, so only
    // larger ones must hold one.
    if (text.size() > 10000) {
        EXPECT_NE(text.find("<![CDATA["), std::string::npos);
    }
    EXPECT_EQ(text.find("<!DOCTYPE catalogue [") != std::string::npos, target.documentType);
}

// The braces fill GeneratorTarget in order: bytes, lines, document type, comments, seed, Unicode
// text; what is left out keeps its default. The lambda turns the case name into the test's suffix,
// so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, GeneratedDocument,
                         testing::Values(SizeCase{"tiny", {1, 0, true, true, 1}},
                                         SizeCase{"bytes", {300000, 0, true, true, 7}},
                                         SizeCase{"lines", {0, 20000, true, true, 7}},
                                         SizeCase{"withoutDocumentType", {300000, 0, false, true, 7}},
                                         SizeCase{"withoutComments", {300000, 0, false, false, 7}},
                                         SizeCase{"unicode", {300000, 0, true, true, 7, true}},
                                         SizeCase{"unicodeLines", {0, 20000, false, true, 7, true}}),
                         [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST(GeneratedDocument, SameSeedGivesSameBytesAndOtherSeedsDiffer)
{
    const GeneratorTarget first{100000, 0, true, true, 42};
    // A copy, so that the seed is the only difference between the two targets.
    GeneratorTarget other = first;
    other.seed = 43;
    // Two separate calls must agree, which fails if the generator keeps state between calls. The
    // second check rules out a generator that ignores its seed.
    EXPECT_EQ(generateCatalogue(first), generateCatalogue(first));
    EXPECT_NE(generateCatalogue(first), generateCatalogue(other));
}

TEST(GeneratedDocument, LinesAreIndentedAndOfRealisticLength)
{
    const std::string text = generateCatalogue({500000, 0, true, true, 7});
    std::size_t lines = 0;
    std::size_t longest = 0;
    std::size_t indented = 0;
    // Each step puts `start` just past a newline, and the text's final newline brings it to
    // text.size(), which ends the walk.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::size_t length = end - start;
        longest = std::max(longest, length);
        // Adds 1 for a line that begins with a space. An empty line has its newline at `start` and
        // counts as not indented.
        indented += text[start] == ' ';
        ++lines;
        start = end + 1;
    }
    // The newlines are part of text.size(), so the average includes them while `longest` does not.
    const double average = static_cast<double>(text.size()) / static_cast<double>(lines);
    EXPECT_GT(average, 25);
    EXPECT_LT(average, 90);
    EXPECT_LT(longest, 200u);
    // Integer arithmetic: for 10005 lines the bound is 9004, so at least 9005 must be indented.
    EXPECT_GT(indented, lines * 9 / 10);
}

}  // namespace
}  // namespace quillon::bench

namespace quillon::bench {
namespace {

// The cast matters where char is signed: byte 0xE4 would be -28 there and pass as below 0x80. An
// empty line counts as ASCII.
bool isAscii(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TEST(GeneratedDocument, TheUnicodeCatalogueHoldsUtf8TextOnMostLines)
{
    GeneratorTarget target;
    target.minBytes = 200000;
    target.unicodeText = true;
    const std::string text = generateCatalogue(target);
    std::size_t lines = 0;
    std::size_t unicodeLines = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        ++lines;
        // One byte outside ASCII is enough to count the line.
        unicodeLines += isAscii(std::string_view(text).substr(start, end - start)) ? 0 : 1;
        start = end + 1;
    }
    EXPECT_GT(unicodeLines, lines / 2);
    EXPECT_NE(text.find("\u4e2d\u6587"), std::string::npos);  // Chinese
    EXPECT_NE(text.find("\U0001f600"), std::string::npos);    // an emoji
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // With only this option switched back, the whole text must be ASCII, so the other characters
    // come from the option alone.
    target.unicodeText = false;
    EXPECT_TRUE(isAscii(generateCatalogue(target)));
}

}  // namespace
}  // namespace quillon::bench

namespace quillon::bench {
namespace {

struct LineStatistics {
    std::size_t lines = 0;
    double averageLength = 0;
};

LineStatistics lineStatistics(const std::string& text)
{
    LineStatistics statistics;
    statistics.lines = lineCount(text);
    // Newlines count towards the length: "ab\ncd\n" has 6 bytes on 2 lines, an average of 3.
    statistics.averageLength = static_cast<double>(text.size()) / static_cast<double>(statistics.lines);
    return statistics;
}

// The search resumes one byte after each hit, so overlapping matches count too: "aa" occurs twice
// in "aaa".
std::size_t occurrences(const std::string& text, std::string_view what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

struct ShapeCase {
    const char* name;
    DocumentShape shape;
    bool documentType;
};

class RecordsDocument : public testing::TestWithParam<ShapeCase> {};

// A long flat list: nearly every line is a record's start or end or one of
// its children, and the text is as well-formed and valid as the catalogue.
TEST_P(RecordsDocument, IsAFlatListOfRecordsOfTheAskedSize)
{
    GeneratorTarget target;
    target.minBytes = 300000;
    target.shape = GetParam().shape;
    target.documentType = GetParam().documentType;
    const std::string text = generateCatalogue(target);
    EXPECT_GE(text.size(), target.minBytes);
    EXPECT_LT(text.size(), target.minBytes + 256);
    EXPECT_TRUE(parses(text, target.documentType));
    EXPECT_EQ(text.find("<!DOCTYPE records [") != std::string::npos, target.documentType);
    const std::size_t records = occurrences(text, "</record>");
    // "<record" matches start tags with or without attributes and also "<records>", hence the one
    // extra. End tags do not match because of their slash.
    EXPECT_EQ(occurrences(text, "<record"), records + 1);  // and the root, <records>
    // Allows five lines a record plus 12 for everything around the list: 1000 records permit at
    // most 5012 lines.
    EXPECT_GE(records * 5, lineStatistics(text).lines - 12);
    EXPECT_EQ(text.find(kMissingWord), std::string::npos);
    EXPECT_TRUE(isAscii(text));
    // A second call with the same target must repeat the text byte for byte.
    EXPECT_EQ(generateCatalogue(target), text);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RecordsDocument,
                         testing::Values(ShapeCase{"dense", DocumentShape::denseRecords, true},
                                         ShapeCase{"denseWithoutDocumentType", DocumentShape::denseRecords, false},
                                         ShapeCase{"identified", DocumentShape::identifiedRecords, true},
                                         ShapeCase{"identifiedWithoutDocumentType", DocumentShape::identifiedRecords,
                                                   false}),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Sets just the size and shape; the seed and other options keep their defaults.
std::string records(DocumentShape shape)
{
    GeneratorTarget target;
    target.minBytes = 200000;
    target.shape = shape;
    return generateCatalogue(target);
}

TEST(RecordsDocument, DenseRecordsHaveThreeShortChildrenAndNoIds)
{
    const std::string text = records(DocumentShape::denseRecords);
    // The closing bracket keeps the root's "<records>" out of the count. From here on the local
    // number hides the function records(), so the text has to be made first.
    const std::size_t records = occurrences(text, "<record>");
    EXPECT_GT(records, 1000u);
    for (std::string_view child : {"<name>", "<price>", "<stock>"})
        EXPECT_EQ(occurrences(text, child), records) << child;
    EXPECT_EQ(text.find(" id="), std::string::npos);
    // ID is the word a DTD uses to declare an identifying attribute, so the declarations are
    // covered as well as the tags.
    EXPECT_EQ(text.find(" ID "), std::string::npos);
    EXPECT_LT(lineStatistics(text).averageLength, 30);
}

TEST(RecordsDocument, IdentifiedRecordsHaveOneIdEachOnLinesOfAbout35Bytes)
{
    const std::string text = records(DocumentShape::identifiedRecords);
    // The trailing space selects start tags that carry an attribute and leaves out "<records>".
    const std::size_t records = occurrences(text, "<record ");
    EXPECT_GT(records, 1000u);
    EXPECT_EQ(occurrences(text, " id=\"r"), records);
    // The running number must reach the count: 5000 records need an id of exactly r5000. The
    // closing quote keeps r50001 from matching.
    EXPECT_NE(text.find(" id=\"r" + std::to_string(records) + "\""), std::string::npos);
    const double average = lineStatistics(text).averageLength;
    EXPECT_GT(average, 33);
    EXPECT_LT(average, 37);
}

}  // namespace
}  // namespace quillon::bench
