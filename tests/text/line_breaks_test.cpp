// A file's line breaks: the usual one, the final one, and the breaks lines
// keep of their own in a file that mixes them.
#include "text/line_breaks.h"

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
        {"a\nb\n", {Kind::lf, true}},        {"a\r\nb", {Kind::crLf, false}}, {"a\rb\r", {Kind::cr, true}},
        {"a\r\nb\nc\r", {Kind::crLf, true}},  // the first break decides
        {"a\n\rb", {Kind::lf, false}},       {"no break", {Kind::lf, false}}, {"", {Kind::lf, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineBreaks::of(c.bytes), c.expected) << c.bytes;
}

std::string written(const LineList& lines, const LineBreaks& breaks)
{
    std::string out;
    writeLines(lines, breaks, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

TEST(LineBreaks, WritesTheLinesJoinedByTheBreak)
{
    const LineList lines = LineList::fromText("a\nb");
    EXPECT_EQ(written(lines, {Kind::crLf, true}), "a\r\nb\r\n");
    EXPECT_EQ(written(lines, {Kind::cr, false}), "a\rb");
}

// A file that mixes its breaks comes back with each line's own.
TEST(LineBreaks, AMixedFileIsWrittenWithEachLinesOwnBreak)
{
    for (const std::string text : {"a\r\nb\nc\rd\r\n", "a\nb\r\n\r\rc", "\r\n\n\r"}) {
        const LineBreaks breaks = LineBreaks::of(text);
        EXPECT_EQ(written(LineList::fromFileText(text, breaks.kind), breaks), text);
    }
}

}  // namespace
}  // namespace quillon
