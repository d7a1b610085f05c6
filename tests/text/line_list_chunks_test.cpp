// Edits that reach across chunk edges, checked against a plain vector of
// lines, with chunks made small so that a few lines cross many edges.

#include "tests/text/small_chunks.h"
#include "text/line_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillon {
namespace {

// What a list should hold: its lines and their own breaks ('\0' for none).
struct Model {
    std::vector<std::string> lines;
    // Kept apart from the string because an empty list may store breaks too, and then the string
    // is empty either way.
    bool storesBreaks = false;
    // As long as lines while storesBreaks is set, and empty otherwise; each edit of the model has
    // to keep this.
    std::string breaks;  // one a line while the list stores them

    // Starts storing with '\0' for each line present, and does nothing if breaks are stored
    // already. Call it before adding lines whose breaks are inserted separately, or those lines
    // would be counted twice.
    void storeBreaks()
    {
        if (!storesBreaks)
            breaks.assign(lines.size(), '\0');
        storesBreaks = true;
    }
};

// Reads the list through its own walk, so a model starts from what the list reports; from then on
// the test edits the two separately.
Model modelOf(const LineList& list)
{
    Model model;
    list.forEachLine(0, list.size(), [&model](std::string_view line) { model.lines.emplace_back(line); });
    model.storesBreaks = list.hasOwnBreaks();
    model.breaks = list.ownBreaks(0, list.size());
    return model;
}

// Reads the lines by index, joined and by a walk, since each could go wrong at a chunk edge by
// itself. The size comes first because the loop indexes the model with the list's size. A failed
// ASSERT leaves only this function, so a caller that goes on editing must check HasFatalFailure().
void expectHolds(const LineList& list, const Model& model, const std::string& when)
{
    ASSERT_EQ(list.size(), static_cast<int>(model.lines.size())) << when;
    std::string joined;
    for (int i = 0; i < list.size(); ++i) {
        ASSERT_EQ(list[i], model.lines[i]) << when << ", line " << i;
        // joined() ends each line with CR LF whatever break the line has of its own: "a" and "b"
        // give "a\r\nb\r\n", 6 bytes.
        joined += model.lines[i] + "\r\n";
    }
    EXPECT_EQ(list.joined(), joined) << when;
    EXPECT_EQ(list.joinedSize(), joined.size()) << when;
    EXPECT_EQ(list.hasOwnBreaks(), model.storesBreaks) << when;
    EXPECT_EQ(list.ownBreaks(0, list.size()), model.breaks) << when;
    EXPECT_EQ(modelOf(list).lines, model.lines) << when;
}

// numbered(0, 3, "l") gives "l0\nl1\nl2\n", which a list reads as three lines: the last break
// starts no empty fourth.
std::string numbered(int from, int count, const char* tag)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(tag) + std::to_string(from + i) + "\n";
    return text;
}

struct WalkCase {
    const char* name;
    // Also scales the edits: inserts and erases reach up to three times this many lines, enough to
    // span several chunks.
    int chunkLines;
    // std::mt19937 gives the same numbers for a seed on every platform, so a failing step can be
    // reached again.
    unsigned seed;
    bool ownBreaks;  // the text starts with lines of mixed breaks
};

void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChunkedEditsTest : public testing::TestWithParam<WalkCase> {
protected:
    // A member, so it is in place before the test body builds its first list.
    SmallChunks chunks_{GetParam().chunkLines};
};

// Many edits of every kind, at random places, each checked against the
// model; copies taken on the way keep what they had.
TEST_P(ChunkedEditsTest, MatchAPlainVectorOfLines)
{
    const WalkCase& c = GetParam();
    std::mt19937 random(c.seed);
    // Gives 0 to bound - 1, and 0 for an empty range instead of dividing by zero. On an empty list
    // index is therefore 0 but names no line, which is why the cases below check size first.
    const auto below = [&random](int bound) { return bound <= 0 ? 0 : static_cast<int>(random() % bound); };

    LineList list = c.ownBreaks ? LineList::fromFileText("a\r\nb\nc\rd\r\n" + numbered(0, 40, "l"), LineBreakKind::crLf)
                                : LineList::fromText(numbered(0, 45, "l"));
    Model model = modelOf(list);
    // Each copy with the model of that moment.
    std::vector<std::pair<LineList, Model>> copies;

    for (int step = 0; step < 400; ++step) {
        const int size = list.size();
        const int index = below(size);
        // One more place than there are lines: at == size appends.
        const int at = below(size + 1);
        const std::string when = "step " + std::to_string(step);
        // Shifted by one because '\0' means that a line has no break of its own.
        const auto code = [](LineBreakKind kind) { return static_cast<char>(1 + static_cast<int>(kind)); };
        // Erasing has two of the ten numbers, so it comes up twice as often as any other edit.
        switch (below(10)) {
        case 0:
            list.insertLine(at, "ins" + std::to_string(step));
            model.lines.insert(model.lines.begin() + at, "ins" + std::to_string(step));
            // A single new line has no break of its own and does not make a list start storing
            // them.
            if (model.storesBreaks)
                model.breaks.insert(model.breaks.begin() + at, '\0');
            break;
        case 1: {
            // Small and large inserts, from a list with own breaks or without.
            const int count = 1 + below(3 * c.chunkLines);
            LineList more = below(4) == 0
                                ? LineList::fromFileText("x\ny\r\n" + numbered(0, count, "m"), LineBreakKind::lf)
                                : LineList::fromText(numbered(step, count, "p"));
            const Model added = modelOf(more);
            list.insertLines(at, more);
            // Before the lines go in, so that only the old ones get '\0'. With 3 old lines and 2
            // new ones, the string grows to 3 here and to 5 once the incoming breaks are inserted.
            if (added.storesBreaks)
                model.storeBreaks();
            model.lines.insert(model.lines.begin() + at, added.lines.begin(), added.lines.end());
            if (model.storesBreaks) {
                // A list that stores breaks needs an entry for each new line even when the lines
                // come from a list without any.
                const std::string incoming = added.storesBreaks ? added.breaks : std::string(added.lines.size(), '\0');
                model.breaks.insert(static_cast<std::size_t>(at), incoming);
            }
            break;
        }
        case 2:
        case 3:
            if (size > 0) {
                // Never past the end: with 45 lines, index 40 and chunks of 3, the count is 1 to
                // 5. The model goes on storing breaks even if no line is left.
                const int count = 1 + below(std::min(size - index, 3 * c.chunkLines));
                list.eraseLines(index, count);
                model.lines.erase(model.lines.begin() + index, model.lines.begin() + index + count);
                if (model.storesBreaks)
                    model.breaks.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
            }
            break;
        case 4:
            if (size > 0) {
                // New text leaves the line's own break as it was, so the model's breaks are not
                // touched.
                list.setLine(index, "set" + std::to_string(step));
                model.lines[index] = "set" + std::to_string(step);
            }
            break;
        case 5:
            if (size > 0) {
                const int column = below(static_cast<int>(model.lines[index].size()) + 1);
                list.insertInLine(index, column, "ab");
                model.lines[index].insert(static_cast<std::size_t>(column), "ab");
                // Erasing columns 1 and 2 needs three characters; the line may have been empty
                // before "ab" went in.
                if (model.lines[index].size() > 3) {
                    list.eraseInLine(index, 1, 2);
                    model.lines[index].erase(1, 2);
                }
            }
            break;
        case 6:
            if (size > 0) {
                // Lines taken out and put back, as an edit taken back is.
                const int count = 1 + below(size - index);
                // The model is left alone: after the round trip the list must show the same lines
                // and breaks as before.
                LineList::TakenLines taken = list.takeLines(index, count);
                ASSERT_EQ(list.size(), size - count) << when;
                list.putBackLines(index, taken);
            }
            break;
        case 7:
            if (size > 0) {
                const LineBreakKind kinds[] = {LineBreakKind::lf, LineBreakKind::cr, LineBreakKind::crLf};
                const LineBreakKind kind = kinds[below(3)];
                list.setOwnBreak(index, kind);
                // First, because the string is empty until the list stores breaks and the next
                // line writes into it.
                model.storeBreaks();
                model.breaks[static_cast<std::size_t>(index)] = code(kind);
            } else {
                list.dropOwnBreaks();
                model.storesBreaks = false;
                model.breaks.clear();
            }
            break;
        case 8:
            if (below(3) == 0) {
                list.dropOwnBreaks();
                model.storesBreaks = false;
                model.breaks.clear();
            } else {
                // Compacting must change nothing a reader can see, so the model stays as it is.
                list.compact();
            }
            break;
        case 9:
            copies.emplace_back(list, model);
            break;
        }
        expectHolds(list, model, when);
        // Going on after a size mismatch would index the model out of range in the next steps.
        if (HasFatalFailure())
            return;
    }
    // Checked only after all edits, so a later write into a chunk still shared with a copy shows
    // up here.
    for (const auto& [copy, held] : copies)
        expectHolds(copy, held, "copy");
}

// With one line a chunk every line boundary is an edge; with 4096 the starting text fits in one
// chunk and only large inserts go beyond it.
INSTANTIATE_TEST_SUITE_P(
    LineList, ChunkedEditsTest,
    testing::Values(WalkCase{"OneLineChunks", 1, 1, false}, WalkCase{"ThreeLineChunks", 3, 2, false},
                    WalkCase{"ThreeLineChunksOwnBreaks", 3, 3, true}, WalkCase{"EightLineChunks", 8, 4, false},
                    WalkCase{"EightLineChunksOwnBreaks", 8, 5, true}, WalkCase{"UsualChunks", 4096, 6, true}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

class ChunkEdgesTest : public testing::Test {
protected:
    SmallChunks chunks_{4};
};

// A copy and its original, each changed after the copy, keep apart: the
// chunk one of them changes is copied, the others stay shared.
TEST_F(ChunkEdgesTest, ACopyAndItsOriginalChangeApart)
{
    const LineList original = LineList::fromText(numbered(0, 20, "l"));
    const Model before = modelOf(original);
    struct Change {
        const char* name;
        void (*apply)(LineList&);
    };
    const Change changes[] = {
        {"setLine", [](LineList& l) { l.setLine(5, "x"); }},
        {"insertInLine", [](LineList& l) { l.insertInLine(7, 0, "x"); }},
        {"insertLineAtChunkEdge", [](LineList& l) { l.insertLine(8, "x"); }},
        {"eraseAcrossChunks", [](LineList& l) { l.eraseLines(3, 10); }},
        {"insertManyLines", [](LineList& l) { l.insertLines(6, LineList::fromText(numbered(0, 9, "n"))); }},
        {"takeLines", [](LineList& l) { l.takeLines(2, 7); }},
        {"ownBreak", [](LineList& l) { l.setOwnBreak(12, LineBreakKind::lf); }},
    };
    for (const Change& change : changes) {
        // Shares its chunks with the original until the change is applied.
        LineList changed = original;
        change.apply(changed);
        expectHolds(original, before, change.name);
        // The second round copies a list that has already been changed; its model is taken before
        // the copy changes.
        LineList copy = changed;
        const Model changedModel = modelOf(changed);
        change.apply(copy);
        expectHolds(changed, changedModel, std::string(change.name) + " twice");
    }
}

// Lists cut into chunks differently compare by their lines alone.
TEST_F(ChunkEdgesTest, EqualityLooksAtLinesNotChunks)
{
    const LineList whole = LineList::fromText(numbered(0, 19, "l"));
    LineList pieced = LineList::fromText(numbered(0, 2, "l"));
    // i equals the size each time, so every insert appends.
    for (int i = 2; i < 19; ++i)
        pieced.insertLine(i, "l" + std::to_string(i));
    EXPECT_TRUE(pieced == whole);
    EXPECT_TRUE(whole == pieced);
    pieced.setLine(13, "other");
    EXPECT_FALSE(pieced == whole);
    pieced.setLine(13, "l13");
    // Now one line shorter but equal up to there, so comparing only the lines both have would not
    // be enough.
    pieced.eraseLines(18, 1);
    EXPECT_FALSE(pieced == whole);
}

// A walk stopped early visits the lines up to where it stopped, across
// chunk edges; leadingText stops once it has enough.
TEST_F(ChunkEdgesTest, AWalkStopsWhereTheVisitSays)
{
    const LineList list = LineList::fromText(numbered(0, 30, "l"));
    std::vector<std::string> seen;
    list.forEachLine(3, 20, [&seen](std::string_view line) {
        seen.emplace_back(line);
        // False on the ninth line, which has been visited by then: l3 to l11.
        return seen.size() < 9;
    });
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen.front(), "l3");
    EXPECT_EQ(seen.back(), "l11");
    // Each line takes 4 characters with its CR LF, so two lines make exactly 8.
    EXPECT_EQ(leadingText(list, 8), "l0\r\nl1\r\n");
    EXPECT_EQ(leadingText(list, 0), "");
}

// A text of a million lines keeps its handles in one large buffer; chunks
// that grow, are copied or are split move out of it, and every line reads
// as it should, in the list and in a copy taken before.
TEST(LineListLargeText, EditsMoveHandlesOutOfTheSplitBuffer)
{
    const int count = 1000000;
    std::string text;
    // The longest line, "999999\n", takes 7 bytes, so the text never has to grow.
    text.reserve(static_cast<std::size_t>(count) * 8);
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + "\n";
    LineList list = LineList::fromText(std::move(text));
    const LineList before = list;
    // Runs 11 times, from 0 to 999910; each round adds one line and overwrites the line it pushed
    // down.
    for (int at = 0; at < count; at += 99991) {
        list.insertLine(at, "new");
        list.setLine(at + 1, "set");
    }
    list.eraseLines(500000, 300000);
    // Inserts lines from a list that this one was copied to and may still share storage with.
    list.insertLines(10, before);
    list.compact();

    ASSERT_EQ(before.size(), count);
    int wrong = 0;
    int index = 0;
    // Counts mismatches so that a fault gives one failure, not up to a million.
    before.forEachLine(0, count, [&wrong, &index](std::string_view line) { wrong += line != std::to_string(index++); });
    EXPECT_EQ(wrong, 0);
    ASSERT_EQ(list.size(), 2 * count + 11 - 300000);
    EXPECT_EQ(list[0], "new");
    EXPECT_EQ(list[1], "set");
    EXPECT_EQ(list[10], "0");
    EXPECT_EQ(list[10 + count - 1], std::to_string(count - 1));
    // The line that stood at 10 before the insert: "new" at the front had moved each number down
    // by one, so it is "9".
    EXPECT_EQ(list[10 + count], "9");
    EXPECT_EQ(list[list.size() - 1], std::to_string(count - 1));
}

}  // namespace
}  // namespace quillon
