#pragma once
// Spots along each long line: the cell and the status-line column at a
// character start about every kBlock bytes, counted the first time a
// position that far in is asked for. Finding a position near the end of a
// line of megabytes then costs one block of it, not the whole line from its
// start. An edit inside the line keeps the spots before it and moves those
// after it by what it added, so typing in the middle of such a line costs a
// block or two, not the rest of the line.

#include "editor/model/line_journal.h"
#include "editor/model/line_place_count.h"
#include "text/char_set.h"
#include "text/line_list.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {

class LongLineSpots : public LineChangeFollower {
public:
    // Shorter lines are counted from their start, which costs no more than a block.
    static constexpr std::size_t kLongLine = 64 * 1024;
    static constexpr std::size_t kBlock = 4096;

    struct Spot {
        std::size_t byte = 0;  // a character start
        int cell = 0;
        int column = 0;  // as the status line counts: characters, a tab up to its stop
    };

    // The spots of the lines in `lines`, which the journal that tells this
    // of their changes makes.
    explicit LongLineSpots(const LineList& lines) : lines_(lines) {}

    static bool isLong(std::string_view text) { return text.size() >= kLongLine; }

private:
    struct Mark {
        LinePlace place;
        bool tabBefore = false;  // a tab may lie between the spot before and this one
    };
    struct LineSpots {
        CharSet set = CharSet::Utf8;
        std::vector<Mark> marks;  // by byte; the first at the line's start
    };
    using SpottedLines = std::vector<std::pair<int, LineSpots>>;  // by line, in order

public:
    // The spots along every long line of a text, counted before it is loaded
    // (where a file is prepared), and taken up once it is.
    class CountedAhead {
        friend class LongLineSpots;
        SpottedLines spotted_;
    };
    static CountedAhead countAhead(const LineList& lines, CharSet set);
    void takeCountedAhead(CountedAhead counted) noexcept { spotted_ = std::move(counted.spotted_); }

    // The last spot at or before `byte`, and the last one whose cell is at
    // most `cell`; `text` is line `line` as the document's set reads it.
    Spot atByte(int line, std::string_view text, CharSet set, std::size_t byte);
    Spot atCell(int line, std::string_view text, CharSet set, int cell);

    // LineChangeFollower; none of them allocates.
    void bytesReplaced(int line, int column, int removed, int inserted) override;
    void linesReplaced(int first, int removed, int inserted) override;
    void allChanged() override { spotted_.clear(); }

private:
    LineSpots& spotsOf(int line, CharSet set);
    // The index of the last mark that `before` takes, after new marks have
    // been counted from the one before it while the gap to the next mark (or
    // the line's end) is wider than a block and `before` takes them.
    template <typename Before>
    static std::size_t lastMarkBefore(LineSpots& spots, std::string_view text, Before before);
    // The marks from `first` on, which an edit before them moved with their
    // bytes: the first one is counted again, and the rest move by as much as
    // it moved, counted again only past a tab whose reach may differ.
    static void followEdit(LineSpots& spots, std::size_t first, std::string_view text);

    const LineList& lines_;
    // A document has few long lines.
    SpottedLines spotted_;
};

}  // namespace quillon
