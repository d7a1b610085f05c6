#pragma once
// Spots along each long line: the cell and the status-line column at a
// character start every kBlock bytes, found the first time a position that
// far in is asked for and kept until the line changes before them. Finding
// a position near the end of a line of megabytes then costs one block of
// it, not the whole line from its start.

#include "editor/model/line_journal.h"
#include "text/char_set.h"
#include "text/line_cells.h"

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

    static bool isLong(std::string_view text) { return text.size() >= kLongLine; }

    // The last spot at or before `byte`, and the last one whose cell is at
    // most `cell`; `text` is line `line` as the document's set reads it.
    Spot atByte(int line, std::string_view text, CharSet set, std::size_t byte);
    Spot atCell(int line, std::string_view text, CharSet set, int cell);

    // LineChangeFollower; none of them allocates.
    void bytesChanged(int line, int column) override;
    void linesReplaced(int first, int removed, int inserted) override;
    void allChanged() override { lines_.clear(); }

private:
    struct LineSpots {
        CharSet set = CharSet::Utf8;
        bool complete = false;  // every block of the line has its spot
        std::vector<Spot> spots;
    };

    LineSpots& spotsOf(int line, CharSet set);
    // The spot of the next block; false when the line has no more blocks.
    static bool extend(LineSpots& spots, std::string_view text);

    // By line, in order; a document has few long lines.
    std::vector<std::pair<int, LineSpots>> lines_;
};

}  // namespace quillon
