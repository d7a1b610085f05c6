// Running out of memory in the editor's input and in the commands: the edit
// or command is not applied, the text stays as it was, the error box says so
// in words, and the program goes on. The first allocation of the action fails.
#include "app/main_controller.h"
#include "app/program_windows.h"
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tests/app/drive_fixture.h"
#include "tests/support/failing_allocation/failing_allocation.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace quillon {
namespace {

// What the user does: a key pressed in the editor, or a command chosen.
struct Action {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* text = "";
    const char* command = nullptr;  // a menu item or tool button
};

struct MemoryCase {
    const char* name;
    const char* setUp;  // commands run with memory to spare
    Action action;      // its first allocation fails
    std::string box;
};

void PrintTo(const MemoryCase& c, std::ostream* out)
{
    *out << c.name;
}

// Arms the allocation failure when the key reaches the editor, past the
// toolkit's own handling of the event.
class ArmOnKey : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && armed)
            failAllocationAfter(0, AllocationFailure::once);
        return false;
    }
    bool armed = false;
};

class OutOfMemory : public DriveTest, public testing::WithParamInterface<MemoryCase> {
protected:
    void perform(const Action& action, bool failFirstAllocation)
    {
        TForm1& form = session.form();
        if (action.command) {
            QAction* target = form.action(QString::fromLatin1(action.command));
            ASSERT_NE(target, nullptr);
            // The command as its control runs it, through the command runner.
            session.windows().controller().runner().run(
                controlCommand(QString::fromLatin1(action.command), [target, failFirstAllocation] {
                    if (failFirstAllocation)
                        failAllocationAfter(0, AllocationFailure::once);
                    target->trigger();
                }));
        } else {
            TAdvMemo* memo = form.AdvMemo1();
            ArmOnKey arm;
            arm.armed = failFirstAllocation;
            memo->installEventFilter(&arm);
            QKeyEvent press(QEvent::KeyPress, action.key, action.modifiers, QString::fromLatin1(action.text));
            QApplication::sendEvent(memo, &press);
            memo->removeEventFilter(&arm);
        }
        stopFailingAllocations();
    }
};

TEST_P(OutOfMemory, BadAllocEndedTheProgramOrShowedItsName)
{
    const MemoryCase& c = GetParam();
    run(QString::fromUtf8(c.setUp));
    session.run("show boxes");
    const QStringList before = run("show lines\nshow caret\nshow undo");

    perform(c.action, true);

    EXPECT_EQ(joined("show boxes"), "box error \"Quillon\" \"" + c.box + "\"");
    EXPECT_EQ(run("show lines\nshow caret\nshow undo"), before) << "the edit was applied in part";
    EXPECT_EQ(one("show running"), "running: yes");
    // Memory is back: the same edit works.
    perform(c.action, false);
    EXPECT_EQ(joined("show boxes"), "");
    EXPECT_NE(run("show lines\nshow caret\nshow undo"), before);
}

INSTANTIATE_TEST_SUITE_P(Edits, OutOfMemory,
                         testing::Values(MemoryCase{"Typing",
                                                    "click Delete1\ntype <a/>",
                                                    {Qt::Key_X, Qt::NoModifier, "x"},
                                                    "There is not enough memory to type here."},
                                         MemoryCase{"Enter",
                                                    "click Delete1\ntype <a/>",
                                                    {Qt::Key_Return, Qt::NoModifier, "\r"},
                                                    "There is not enough memory to start a new line."},
                                         MemoryCase{"PasteKey",
                                                    "click Delete1\ntype <a/>\nset clipboard <b/>",
                                                    {Qt::Key_Insert, Qt::ShiftModifier},
                                                    "There is not enough memory to paste the text."},
                                         MemoryCase{"PasteCommand",
                                                    "click Delete1\ntype <a/>\nset clipboard <b/>",
                                                    {.command = "Paste1"},
                                                    "There is not enough memory to paste the text."},
                                         MemoryCase{"DeleteLine",
                                                    "click Delete1\ntype <a>\nkey Return\ntype </a>",
                                                    {.command = "DeleteLine1"},
                                                    "There is not enough memory to delete the line."},
                                         MemoryCase{"UndoKey",
                                                    "click Delete1\ntype <a/>",
                                                    {Qt::Key_Backspace, Qt::AltModifier},
                                                    "There is not enough memory to undo the last edit."},
                                         MemoryCase{"Undo",
                                                    "click Delete1\ntype <a/>",
                                                    {.command = "Undo1"},
                                                    "There is not enough memory to undo the last edit."},
                                         MemoryCase{"Format",
                                                    "click Delete1\ntype <a><b/></a>",
                                                    {.command = "ToolButton2"},
                                                    "There is not enough memory to format the document."}),
                         [](const testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
