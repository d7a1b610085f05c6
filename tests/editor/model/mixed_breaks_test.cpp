// The breaks lines keep of their own in a file that mixes them, through the
// text model's edits and undo; a line the user adds takes the usual break.
#include "text/line_breaks.h"
#include "editor/model/text_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quillon {
namespace {

using Kind = LineBreaks::Kind;

// The bytes Save writes for the lines.
std::string written(const LineList& lines, const LineBreaks& breaks)
{
    std::string out;
    writeLines(lines, breaks, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

TEST(LineBreaks, OnlyATextReadFromAFileKeepsItsBreaks)
{
    TextModel model;
    model.loadFile({"<a/>\r\n<b/>", {}});
    EXPECT_EQ(model.fileLineBreaks(), (LineBreaks{Kind::crLf, false}));
    model.loadText("<a/>\r\n<b/>");
    EXPECT_EQ(model.fileLineBreaks(), LineBreaks{});
}

// --- Edits of a mixed file -------------------------------------------------------

// Lines 0 to 4 of the file end in CR LF, LF, CR, LF and CR LF; CR LF is the
// usual break, which lines the user adds take.
const std::string kMixed = "zero\r\none\ntwo\rthree\nfour\r\n";

struct EditCase {
    const char* name;
    std::function<void(TextModel&)> edit;
    std::string written;  // the text as Save writes it after the edit
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class MixedBreaksEditTest : public testing::TestWithParam<EditCase> {
protected:
    static std::string save(const TextModel& model) { return written(model.lines(), model.fileLineBreaks()); }
};

// Each edit gives the breaks the rules give (a split line's first part the
// usual break, its last part the line's own; joined lines the lower one's),
// Undo brings back every line's own break, and Redo the edit's.
TEST_P(MixedBreaksEditTest, KeepsEachLinesBreakAndUndoRestoresThem)
{
    TextModel model;
    model.loadFile({kMixed, {}});
    GetParam().edit(model);
    EXPECT_EQ(save(model), GetParam().written);
    while (model.history().canUndo())
        model.undo();
    EXPECT_EQ(save(model), kMixed);
    while (model.history().canRedo())
        model.redo();
    EXPECT_EQ(save(model), GetParam().written);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Edits, MixedBreaksEditTest,
    testing::Values(
        EditCase{"EnterSplitsALine",
                 [](TextModel& m) { m.placeCaret({2, 1}); m.pressEnter(); },
                 "zero\r\none\nt\r\nwo\rthree\nfour\r\n"},
        EditCase{"PasteOfLinesSplitsALine",
                 [](TextModel& m) { m.placeCaret({1, 1}); m.paste("x\ny\nz"); },
                 "zero\r\nox\r\ny\r\nzne\ntwo\rthree\nfour\r\n"},
        EditCase{"BackspaceJoinsKeepingTheLowerLinesBreak",
                 [](TextModel& m) { m.placeCaret({2, 0}); m.pressBackspace(); },
                 "zero\r\nonetwo\rthree\nfour\r\n"},
        EditCase{"BackspacesAcrossTwoBreaksMergeIntoOneStep",
                 [](TextModel& m) {
                     m.placeCaret({3, 0});
                     for (int i = 0; i < 5; ++i)
                         m.pressBackspace();
                 },
                 "zero\r\nonethree\nfour\r\n"},
        EditCase{"DeletesAcrossTwoBreaksMergeIntoOneStep",
                 [](TextModel& m) {
                     m.placeCaret({1, 2});
                     for (int i = 0; i < 6; ++i)
                         m.pressDelete();
                 },
                 "zero\r\nonthree\nfour\r\n"},
        EditCase{"SelectionOverLinesIsRemoved",
                 [](TextModel& m) { m.setSelection({0, 2}, {3, 1}); m.deleteSelection(); },
                 "zehree\nfour\r\n"},
        EditCase{"TypingOverASelectionOfLines",
                 [](TextModel& m) { m.setSelection({1, 0}, {2, 3}); m.typeText("X"); m.pressEnter(); },
                 "zero\r\nX\r\n\rthree\nfour\r\n"},
        EditCase{"DeleteLineTakesItsBreak",
                 [](TextModel& m) { m.placeCaret({2, 0}); m.deleteLine(); },
                 "zero\r\none\nthree\nfour\r\n"},
        EditCase{"EnterAtTheEndAddsALineWithTheUsualBreak",
                 [](TextModel& m) { m.placeCaret({4, 4}); m.pressEnter(); m.typeText("five"); },
                 "zero\r\none\ntwo\rthree\nfour\r\nfive\r\n"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });
// clang-format on

// Format, Config and Add replace the text with the serialiser's lines, which
// all take the usual break; Undo gives the old lines back with their own.
TEST(MixedBreaks, ReplacingTheWholeTextGivesTheUsualBreakEverywhere)
{
    TextModel model;
    model.loadFile({kMixed, {}});
    model.replaceText("<a>\n<b/>\r</a>\n");
    EXPECT_FALSE(model.lines().hasOwnBreaks());
    model.undo();
    EXPECT_EQ(written(model.lines(), model.fileLineBreaks()), kMixed);
}

}  // namespace
}  // namespace quillon
