/*
 * Checks how the line breaks of a text are recognised, written back and remembered. The kind comes
 * from the first break alone, the flag from whether the text ends with one; writing puts the break
 * between lines and, if the flag is set, after the last.
 */
#include "text/line_breaks.h"
#include "editor/model/text_model.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

using Kind = LineBreaks::Kind;

TEST(LineBreaks, TakesTheFirstBreakAndWhetherTheTextEndsWithOne)
{
    struct Case {
        std::string bytes;
        LineBreaks expected;
    };
    const Case cases[] = {
        {"a\nb\n", {Kind::lf, true}},
        {"a\r\nb", {Kind::crLf, false}},
        {"a\rb\r", {Kind::cr, true}},
        {"a\r\nb\nc\r", {Kind::crLf, true}},  // the first break decides
        {"a\n\rb", {Kind::lf, false}},
        {"no break", {Kind::lf, false}},
        {"", {Kind::lf, false}},
        {std::string("a\r\nb\0c\n", 7), {Kind::crLf, false}},  // the text ends at NUL
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineBreaks::of(c.bytes), c.expected) << c.bytes;
}

TEST(LineBreaks, WritesTheLinesJoinedByTheBreak)
{
    const LineList lines = LineList::fromText("a\nb");
    std::string out;
    const auto collect = [&out](std::string_view piece) {
        out.append(piece);
        return true;
    };
    writeLines(lines, {Kind::crLf, true}, collect);
    EXPECT_EQ(out, "a\r\nb\r\n");
    // The collector only appends, so the first result must go before the second write.
    out.clear();
    writeLines(lines, {Kind::cr, false}, collect);
    EXPECT_EQ(out, "a\rb");
}

TEST(LineBreaks, OnlyATextReadFromAFileKeepsItsBreaks)
{
    TextModel model;
    model.loadFile("<a/>\r\n<b/>");
    EXPECT_EQ(model.fileLineBreaks(), (LineBreaks{Kind::crLf, false}));
    // The same model is used again, which shows that loading plain text drops the CRLF remembered
    // from the file and returns to the default.
    model.loadText("<a/>\r\n<b/>");
    EXPECT_EQ(model.fileLineBreaks(), LineBreaks{});
}

}  // namespace
}  // namespace quillon
