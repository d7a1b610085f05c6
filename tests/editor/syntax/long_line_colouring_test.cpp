// A long line is coloured from the state kept at a run some way before what
// the view shows: the colours there must be those of a scan from the line's
// start, whatever bracket, comment or line comment is open across the
// marks, and after edits before and after them.
#include "editor/model/text_model.h"
#include "editor/syntax/style_sets.h"
#include "editor/syntax/syntax_colouring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace quillon {
namespace {

constexpr std::size_t kSpacing = LongLineStates::kSpacing;
const EditorColours kEditor{0x800000, 0, 0xFFFFFF, TCharStyle{0x0000FF, 0xFFFFFF, fsUnderline}};

std::string repeated(const std::string& unit, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += unit;
    return text;
}

// The look of each byte of a line in [from, to), from spans.
std::vector<TCharStyle> looksOf(const std::vector<StyledSpan>& spans, int from, int to)
{
    std::vector<TCharStyle> looks(static_cast<std::size_t>(to - from),
                                  TCharStyle{1, 1, 0xFF});  // no span: a look no style has
    for (const StyledSpan& span : spans) {
        for (int byte = std::max(span.start, from); byte < span.start + span.length && byte < to; ++byte)
            looks[static_cast<std::size_t>(byte - from)] = span.style;
    }
    return looks;
}

// The colours shown from a few places around each mark against those of a
// scan of the whole line from its start.
void expectSameAsAWholeScan(SyntaxColouring& colouring, const TextModel& model, int line)
{
    const std::size_t size = model.line(line).size();
    const std::vector<TCharStyle> whole = looksOf(colouring.spans(line, kEditor), 0, static_cast<int>(size));
    for (std::size_t mark = kSpacing; mark < size; mark += kSpacing) {
        for (const std::size_t start : {mark - 7, mark, mark + 1, mark + 13}) {
            if (start >= size)
                continue;
            SCOPED_TRACE("shown from byte " + std::to_string(start));
            const auto end = static_cast<int>(std::min(start + 200, size));
            const std::vector<TCharStyle> shown =
                looksOf(colouring.spans(line, kEditor, end, static_cast<int>(start)), static_cast<int>(start), end);
            for (std::size_t byte = start; byte < static_cast<std::size_t>(end); ++byte)
                ASSERT_EQ(shown[byte - start], whole[byte]) << "byte " << byte;
        }
    }
}

struct ColouringCase {
    const char* name;
    std::string text;  // its last line is the long one
};

std::vector<ColouringCase> colouringCases()
{
    const std::size_t size = LongLineStates::kLongLine + 3 * kSpacing + 100;
    const std::string elements = repeated("<a b=\"1\">text</a> ", size);
    return {
        // Quotes open and close all along: the state at a mark is which of them is open.
        {"elements", "<r>" + elements},
        {"a comment across the marks", "<r><!-- " + repeated("note ", 2 * kSpacing) + "--> " + elements},
        {"a line comment before the marks", "x // " + elements},
        {"a web address longer than the spacing", "<r> http://" + repeated("a", kSpacing + 10) + " " + elements},
        {"the line starts inside a comment", "<!-- open\n" + elements},
        {"tabs as separators", "<r>" + repeated("<a\tb=\"1\">\ttext</a>", size)},
    };
}

TEST(LongLineColouring, ShownPartsMatchAScanFromTheLineStart)
{
    for (const ColouringCase& c : colouringCases()) {
        SCOPED_TRACE(c.name);
        TextModel model;
        model.loadText(c.text);
        SyntaxColouring colouring(model);
        colouring.attach(&AdvXMLMemoStyler1());
        const int line = model.lineCount() - 1;
        expectSameAsAWholeScan(colouring, model, line);
        colouring.attach(&AdvXMLMemoStyler2());
        expectSameAsAWholeScan(colouring, model, line);
    }
}

TEST(LongLineColouring, EditsBeforeAMarkRecolourWhatFollows)
{
    struct Edit {
        const char* name;
        std::size_t at;  // byte of the long line
        std::string typed;
    };
    const Edit edits[] = {
        // One more quote turns every later value into text and back.
        {"a quote near the start", 40, "\""},
        {"a quote just before a mark", 2 * kSpacing - 1, "\""},
        {"a comment opened between marks", kSpacing + 500, " <!-- "},
        {"a line comment after the first mark", kSpacing + 10, " // "},
        {"a character at the end", std::string::npos, "x"},
    };
    for (const ColouringCase& c : colouringCases()) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(c.name) + ", " + edit.name);
            TextModel model;
            model.loadText(c.text);
            SyntaxColouring colouring(model);
            colouring.attach(&AdvXMLMemoStyler1());
            const int line = model.lineCount() - 1;
            expectSameAsAWholeScan(colouring, model, line);  // every mark found before the edit
            const int at = edit.at == std::string::npos ? model.lineLength(line) : static_cast<int>(edit.at);
            model.moveCaret({line, at}, false);
            model.typeText(edit.typed);
            expectSameAsAWholeScan(colouring, model, line);
            model.undo();
            expectSameAsAWholeScan(colouring, model, line);
        }
    }
}

// Two edits before the line is shown again: the marks after the first one
// come out as before it (plain text typed), which must not vouch for those
// after the second (a quote that turns every later value into text).
TEST(LongLineColouring, AMarkThatComesOutAsBeforeVouchesOnlyUpToTheNextEdit)
{
    TextModel model;
    model.loadText("<r>" + repeated("<a b=\"1\">text</a> ", LongLineStates::kLongLine + 3 * kSpacing));
    SyntaxColouring colouring(model);
    colouring.attach(&AdvXMLMemoStyler1());
    expectSameAsAWholeScan(colouring, model, 0);
    model.moveCaret({0, static_cast<int>(kSpacing + 100)}, false);
    model.typeText("x");
    // Inside a tag, where a quote opens a value.
    model.moveCaret({0, static_cast<int>(model.line(0).find("<a ", 3 * kSpacing) + 2)}, false);
    model.typeText("\"");
    expectSameAsAWholeScan(colouring, model, 0);
}

// A file prepared ahead, as Open prepares it off the window's thread: the
// states found then along the long line, and at the start of the line
// after it, colour as a scan from the line's start does.
TEST(LongLineColouring, StatesFoundWhileAFileIsPreparedColourAsAScanFromTheStart)
{
    for (const ColouringCase& c : colouringCases()) {
        SCOPED_TRACE(c.name);
        TextModel model;
        SyntaxColouring colouring(model);
        colouring.attach(&AdvXMLMemoStyler1());
        model.loadPrepared(model.prepareFile(FileText{c.text + "\n<b c='2'>after</b>", {}}));
        const int longLine = model.lineCount() - 2;
        const std::vector<StyledSpan> after = colouring.spans(longLine + 1, kEditor);
        expectSameAsAWholeScan(colouring, model, longLine);

        TextModel plain;
        plain.loadText(std::string(model.text()));
        SyntaxColouring scanned(plain);
        scanned.attach(&AdvXMLMemoStyler1());
        EXPECT_EQ(looksOf(after, 0, model.lineLength(longLine + 1)),
                  looksOf(scanned.spans(longLine + 1, kEditor), 0, model.lineLength(longLine + 1)));
    }
}

// Lines above the long one edited: its marks belong to the state it starts in.
TEST(LongLineColouring, ACommentOpenedAboveRecoloursTheLongLine)
{
    TextModel model;
    model.loadText("<r>\n" + repeated("<a b=\"1\">text</a> ", LongLineStates::kLongLine + kSpacing));
    SyntaxColouring colouring(model);
    colouring.attach(&AdvXMLMemoStyler1());
    expectSameAsAWholeScan(colouring, model, 1);
    model.moveCaret({0, 0}, false);
    model.typeText("<!--");
    expectSameAsAWholeScan(colouring, model, 1);
    model.moveCaret({1, 0}, false);
    model.pressEnter();  // the long line moves down one
    expectSameAsAWholeScan(colouring, model, 2);
}

}  // namespace
}  // namespace quillon
