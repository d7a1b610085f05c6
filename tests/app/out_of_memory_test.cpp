// Running out of memory in the editor's input and in the commands: the edit
// or command is not applied, the text stays as it was, the error box says so
// in words, and the program goes on. Every allocation on the test's thread
// goes through the counter below, which can make the next one fail.
#include "app/tform1.h"
#include "editor/view/tadv_memo.h"
#include "tests/app/drive_fixture.h"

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

struct MemoryCase {
    const char* name;
    const char* setUp;   // commands run with memory to spare
    const char* action;  // the one command whose first allocation fails
    std::string box;
};

void PrintTo(const MemoryCase& c, std::ostream* out)
{
    *out << c.name;
}

class OutOfMemory : public DriveTest, public testing::WithParamInterface<MemoryCase> {};

TEST_P(OutOfMemory, BadAllocEndedTheProgramOrShowedItsName)
{
    const MemoryCase& c = GetParam();
    run(QString::fromUtf8(c.setUp));
    session.run("show boxes");
    const QStringList before = run("show lines\nshow caret\nshow undo");

    const QString action = QString::fromUtf8(c.action);
    allocationsLeft = 0;
    session.run(action);
    allocationsLeft = -1;

    EXPECT_EQ(joined("show boxes"), "box error \"Quillon\" \"" + c.box + "\"");
    EXPECT_EQ(run("show lines\nshow caret\nshow undo"), before) << "the edit was applied in part";
    EXPECT_EQ(one("show running"), "running: yes");
    // Memory is back: the same edit works.
    run(action);
    EXPECT_TRUE(session.run("show boxes").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, OutOfMemory,
    testing::Values(
        MemoryCase{"Typing", "click Delete1\ntype <a/>", "type x", "There is not enough memory to type here."},
        MemoryCase{"Enter", "click Delete1\ntype <a/>", "key Return", "There is not enough memory to start a new line."},
        MemoryCase{"PasteKey", "click Delete1\ntype <a/>\nset clipboard <b/>", "key Shift+Ins",
                   "There is not enough memory to paste the text."},
        MemoryCase{"PasteCommand", "click Delete1\ntype <a/>\nset clipboard <b/>", "click Paste1",
                   "There is not enough memory to paste the text."},
        MemoryCase{"DeleteLine", "click Delete1\ntype <a>\nkey Return\ntype </a>", "click DeleteLine1",
                   "There is not enough memory to delete the line."},
        MemoryCase{"Undo", "click Delete1\ntype <a/>", "click Undo1", "There is not enough memory to undo the last edit."},
        MemoryCase{"Format", "click Delete1\ntype <a><b/></a>", "click ToolButton2",
                   "There is not enough memory to format the document."}),
    [](const testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
