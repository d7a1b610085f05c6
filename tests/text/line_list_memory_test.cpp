// The line list when memory runs out: a change that fails changes nothing,
// and lines taken out go back without allocating.

#include "tests/support/failing_allocation/failing_allocation.h"
#include "tests/text/small_chunks.h"
#include "text/line_list.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace quillon {
namespace {

std::string numbered(int count, const char* tag)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(tag) + std::to_string(i) + "\n";
    return text;
}

// Everything a reader can see of a list.
std::string shown(const LineList& list)
{
    return list.joined() + (list.hasOwnBreaks() ? "own:" + list.ownBreaks(0, list.size()) : "none");
}

// A list of many small chunks, holding owned and borrowed lines, and mixed
// breaks when asked.
LineList sample(bool ownBreaks)
{
    LineList list = ownBreaks ? LineList::fromFileText("a\r\nb\nc\r\n" + numbered(30, "l"), LineBreakKind::lf)
                              : LineList::fromText(numbered(33, "l"));
    list.insertInLine(4, 0, "owned ");
    list.setLine(9, "set");
    return list;
}

// Cases named in the test's name, on lists of four-line chunks.
template <typename Case>
class SmallChunksTest : public testing::TestWithParam<Case> {
public:
    static std::string nameOf(const testing::TestParamInfo<Case>& info) { return info.param.name; }

protected:
    SmallChunks chunks_{4};
};

struct FailCase {
    const char* name;
    bool ownBreaks;
    void (*change)(LineList&);
};

using FailingChangeTest = SmallChunksTest<FailCase>;

// Each allocation of the change fails in turn, on a list that shares its
// chunks with a copy: the list and the copy stay as they were, until the
// change has all it needs and is made.
TEST_P(FailingChangeTest, ChangesNothingWhenMemoryRunsOut)
{
    const FailCase& c = GetParam();
    LineList expected = sample(c.ownBreaks);
    c.change(expected);
    for (long allowed = 0;; ++allowed) {
        LineList list = sample(c.ownBreaks);
        const LineList copy = list;
        const std::string before = shown(list);
        bool threw = false;
        failAllocationAfter(allowed, AllocationFailure::once);
        try {
            c.change(list);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const bool failed = allocationFailed();
        stopFailingAllocations();
        EXPECT_EQ(shown(copy), before) << "allocation " << allowed;
        if (threw) {
            ASSERT_EQ(shown(list), before) << "allocation " << allowed;
            continue;
        }
        EXPECT_FALSE(failed) << "allocation " << allowed << " failed unheard";
        EXPECT_EQ(shown(list), shown(expected));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LineList, FailingChangeTest,
    testing::Values(FailCase{"InsertLineInAFullChunk", false, [](LineList& l) { l.insertLine(6, "new"); }},
                    FailCase{"InsertFewLines", true, [](LineList& l) { l.insertLines(5, LineList::fromText("x\ny")); }},
                    FailCase{"InsertManyLines", false,
                             [](LineList& l) { l.insertLines(6, LineList::fromText(numbered(11, "m"))); }},
                    FailCase{"InsertLinesWithOwnBreaks", false,
                             [](LineList& l) {
                                 l.insertLines(3,
                                               LineList::fromFileText(numbered(9, "m") + "z\r\n", LineBreakKind::lf));
                             }},
                    FailCase{"InsertPlainLinesAmongOwnBreaks", true,
                             [](LineList& l) { l.insertLines(7, LineList::fromText(numbered(9, "m"))); }},
                    FailCase{"EraseAcrossChunks", true, [](LineList& l) { l.eraseLines(3, 14); }},
                    FailCase{"TakeAcrossChunks", true, [](LineList& l) { l.takeLines(5, 9); }},
                    FailCase{"SetLine", false, [](LineList& l) { l.setLine(10, "changed"); }},
                    FailCase{"InsertInLine", false, [](LineList& l) { l.insertInLine(13, 1, "in"); }},
                    FailCase{"FirstOwnBreak", false, [](LineList& l) { l.setOwnBreak(17, LineBreakKind::cr); }},
                    FailCase{"OwnBreaksAcrossChunks", true,
                             [](LineList& l) { l.setOwnBreaks(2, std::string(9, '\2')); }}),
    FailingChangeTest::nameOf);

struct PutBackCase {
    const char* name;
    bool ownBreaks;
    int first;
    int count;
    // A change made after the take and taken back before the lines go back.
    void (*between)(LineList&);
};

using PutBackTest = SmallChunksTest<PutBackCase>;

// Taking the change back the way an edit journal does, then putting the
// taken lines back, with every allocation failing.
TEST_P(PutBackTest, AllocatesNothing)
{
    const PutBackCase& c = GetParam();
    LineList list = sample(c.ownBreaks);
    const std::string before = shown(list);
    LineList::TakenLines taken = list.takeLines(c.first, c.count);
    if (c.between)
        c.between(list);
    failAllocationAfter(0, AllocationFailure::fromThen);
    list.putBackLines(c.first, taken);
    const bool failed = allocationFailed();
    stopFailingAllocations();
    EXPECT_FALSE(failed);
    EXPECT_EQ(shown(list), before);
}

INSTANTIATE_TEST_SUITE_P(LineList, PutBackTest,
                         testing::Values(PutBackCase{"InsideOneChunk", false, 5, 2, nullptr},
                                         PutBackCase{"AcrossChunks", true, 3, 17, nullptr},
                                         PutBackCase{"All", true, 0, 33, nullptr},
                                         PutBackCase{"AfterLinesInsertedAndErased", false, 6, 9,
                                                     [](LineList& l) {
                                                         l.insertLines(6, LineList::fromText(numbered(20, "m")));
                                                         l.eraseLines(6, 20);
                                                     }},
                                         PutBackCase{"AfterAChunkSplitByInserts", true, 6, 3,
                                                     [](LineList& l) {
                                                         for (int i = 0; i < 9; ++i)
                                                             l.insertLine(8, "m");
                                                         l.eraseLines(8, 9);
                                                     }},
                                         PutBackCase{"AfterMoreLinesTakenAndPutBack", true, 2, 12,
                                                     [](LineList& l) {
                                                         LineList::TakenLines more = l.takeLines(1, 4);
                                                         l.putBackLines(1, more);
                                                     }}),
                         PutBackTest::nameOf);

}  // namespace
}  // namespace quillon
