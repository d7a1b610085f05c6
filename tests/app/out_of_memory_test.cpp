// Running out of memory in the editor's input and in the commands: the edit
// or command is not applied, the text stays as it was, the error box says so
// in words, and the program goes on. Every allocation on the test's thread
// goes through the counter below, which can make the next one fail.
#include "app/main_controller.h"
#include "app/program_windows.h"
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tests/app/drive_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include <cstdlib>
#include <new>

namespace {

// How many more allocations on this thread may succeed; -1: all of them.
thread_local long allocationsLeft = -1;

void* allocate(std::size_t size)
{
    if (allocationsLeft == 0) {
        allocationsLeft = -1;  // one failure, then memory is back
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0)
        --allocationsLeft;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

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
            allocationsLeft = 0;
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
                    allocationsLeft = failFirstAllocation ? 0 : -1;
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
        allocationsLeft = -1;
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

INSTANTIATE_TEST_SUITE_P(
    Edits, OutOfMemory,
    testing::Values(
        MemoryCase{"Typing", "click Delete1\ntype <a/>", {Qt::Key_X, Qt::NoModifier, "x"},
                   "There is not enough memory to type here."},
        MemoryCase{"Enter", "click Delete1\ntype <a/>", {Qt::Key_Return, Qt::NoModifier, "\r"},
                   "There is not enough memory to start a new line."},
        MemoryCase{"PasteKey", "click Delete1\ntype <a/>\nset clipboard <b/>", {Qt::Key_Insert, Qt::ShiftModifier},
                   "There is not enough memory to paste the text."},
        MemoryCase{"PasteCommand", "click Delete1\ntype <a/>\nset clipboard <b/>", {.command = "Paste1"},
                   "There is not enough memory to paste the text."},
        MemoryCase{"DeleteLine", "click Delete1\ntype <a>\nkey Return\ntype </a>", {.command = "DeleteLine1"},
                   "There is not enough memory to delete the line."},
        MemoryCase{"Undo", "click Delete1\ntype <a/>", {.command = "Undo1"},
                   "There is not enough memory to undo the last edit."},
        MemoryCase{"Format", "click Delete1\ntype <a><b/></a>", {.command = "ToolButton2"},
                   "There is not enough memory to format the document."}),
    [](const testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
