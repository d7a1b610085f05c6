// The undo history's save point: whether the text is the one last opened,
// saved or made, after edits, undo, redo and the history's own limits.
#include "editor/model/text_model.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace quillon {
namespace {

// One row of the table: steps runs on a model whose text was just marked saved, and unsaved is
// what hasUnsavedEdits must then return.
struct SavePointCase {
    const char* name;
    std::function<void(TextModel&)> steps;  // run after loading "<a/>" and marking it saved
    bool unsaved;
};

void type(TextModel& model, const std::string& text)
{
    model.typeText(text);
}

// A typed character that cannot merge with the step before it.
void typeApart(TextModel& model, int line)
{
    model.placeCaret({line % 2, 0});
    model.typeChar('x');
}

const SavePointCase kCases[] = {
    {"nothing done", [](TextModel&) {}, false},
    {"caret moves and a selection",
     [](TextModel& m) {
         m.placeCaret({0, 2});
         m.selectAll();
     },
     false},
    {"one typed character", [](TextModel& m) { type(m, "b"); }, true},
    {"typed, then undone",
     [](TextModel& m) {
         type(m, "bc");
         m.undo();
     },
     false},
    {"typed, undone, redone",
     [](TextModel& m) {
         type(m, "bc");
         m.undo();
         m.redo();
     },
     true},
    {"typed after a save merges no further back than the save",
     [](TextModel& m) {
         // The save has to end the step: if "c" merged into the step of "b", the one undo would
         // take out both and pass the saved text.
         type(m, "b");
         m.markSavePoint();
         type(m, "c");
         m.undo();
     },
     false},
    {"the saved text undone, then a different edit",
     [](TextModel& m) {
         // Typing "c" after the undo drops the redo step that led to the saved "b". The last undo
         // then gives the loaded text, which is no longer the saved one, and no redo can reach it.
         type(m, "b");
         m.markSavePoint();
         m.undo();
         type(m, "c");
         m.undo();
     },
     true},
    {"a different edit after undoing back to the save",
     [](TextModel& m) {
         type(m, "b");
         m.undo();
         type(m, "c");
     },
     true},
    {"the whole text replaced, then undone",
     [](TextModel& m) {
         m.replaceText("<b/>");
         m.undo();
     },
     false},
    {"Delete on the whole text", [](TextModel& m) { m.clearAll(); }, true},
    {"a new text loaded", [](TextModel& m) { m.loadText("<a/>"); }, true},
    {"more steps than the history keeps, all undone",
     [](TextModel& m) {
         // With <= this makes kLimit + 1 steps, one more than is kept. The oldest falls out, so
         // undoing all the rest still leaves its 'x' in the text.
         for (int i = 0; i <= UndoHistory::kLimit; ++i)
             typeApart(m, i);
         while (m.history().canUndo())
             m.undo();
     },
     true},
    {"as many steps as the history keeps, all undone",
     [](TextModel& m) {
         // Exactly kLimit steps all fit, so undoing them leads back to the marked text.
         for (int i = 0; i < UndoHistory::kLimit; ++i)
             typeApart(m, i);
         while (m.history().canUndo())
             m.undo();
     },
     false},
};

class SavePointTest : public testing::TestWithParam<SavePointCase> {};

TEST_P(SavePointTest, UnsavedEditsFollowTheText)
{
    TextModel model;
    model.loadText("<a/>\n<b/>");
    EXPECT_TRUE(model.hasUnsavedEdits()) << "a loaded text is not saved until it is marked";
    model.markSavePoint();
    GetParam().steps(model);
    EXPECT_EQ(model.hasUnsavedEdits(), GetParam().unsaved);
}

INSTANTIATE_TEST_SUITE_P(Edits, SavePointTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SavePointCase>& info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so "nothing done" becomes "nothing_done"; names
                             // must still differ after this.
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(SavePointStartTest, AModelNeverEditedHasNoUnsavedEdits)
{
    TextModel model;
    // Unlike a text put in by loadText, a new model's empty text counts as saved without
    // markSavePoint.
    EXPECT_FALSE(model.hasUnsavedEdits());
}

}  // namespace
}  // namespace quillon
