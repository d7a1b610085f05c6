#pragma once
// The scan state at a run start every kSpacing bytes of each long line,
// found the first time colouring is asked for that far in and kept until
// the line changes before them or starts in another state. Colouring what
// the view shows of the end of a line of megabytes then starts from the
// last such mark, not from the line's start.

#include "editor/syntax/line_colourer.h"
#include "editor/syntax/scan_state.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {

class LongLineStates {
public:
    // Shorter lines are coloured from their start, which costs little.
    static constexpr std::size_t kLongLine = 256 * 1024;
    static constexpr std::size_t kSpacing = 64 * 1024;

    struct Mark {
        std::size_t byte = 0;  // where a run starts
        ScanState state;       // the state there
    };

    static bool isLong(std::string_view text) { return text.size() >= kLongLine; }

    // The last mark at or before `byte` of line `line`, which starts in
    // `lineStart`; the marks are found with `colourer`.
    Mark before(int line, std::string_view text, ScanState lineStart, std::size_t byte, const LineColourer& colourer);

    // Lines [first, first + removed) were replaced by `inserted` lines; for an
    // edit inside one line, `unchangedPrefix` bytes at its start stayed.
    void linesChanged(int first, int removed, int inserted, int unchangedPrefix);
    void clear() { lines_.clear(); }

private:
    struct LineMarks {
        ScanState lineStart;
        bool complete = false;  // no run starts after the last mark's spacing
        std::vector<Mark> marks;
    };
    static bool extend(LineMarks& marks, std::string_view text, const LineColourer& colourer);

    // By line, in order; a document has few long lines.
    std::vector<std::pair<int, LineMarks>> lines_;
};

}  // namespace quillon
