#pragma once
// The scan state at a run start about every kSpacing bytes of each long
// line, found the first time colouring is asked for that far in (or ahead,
// while a file is prepared) and kept until the line starts in another
// state. Colouring what the view shows of the end of a line of megabytes
// then starts from the last such mark, not from the line's start. An edit
// inside the line keeps the marks before it and moves those after it with
// their bytes; the first one after it is checked by a scan from the mark
// before, and when its state is as it was, so are the states of all those
// up to the next edit, as the styling cache does for lines.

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

    // An edit inside line `line`, now `size` bytes long, left
    // `unchangedPrefix` bytes at its start as they were and only moved the
    // last `unchangedSuffix` ones.
    void lineEdited(int line, int unchangedPrefix, int unchangedSuffix, std::size_t size);
    // Lines [first, first + removed) were replaced by `inserted` lines.
    void linesReplaced(int first, int removed, int inserted);
    void clear() { lines_.clear(); }

private:
    struct KeptMark {
        std::size_t byte = 0;
        ScanState state;
        bool checked = true;  // right when the mark before it is; false just after an edit
    };
    struct LineMarks {
        ScanState lineStart;
        std::size_t size = 0;   // the line's length they belong to
        bool complete = false;  // no run starts after the last mark's spacing
        std::vector<KeptMark> marks;
    };
    using MarkedLines = std::vector<std::pair<int, LineMarks>>;  // by line, in order

public:
    // The marks along every long line of a text, found before it is loaded
    // (where a file is prepared), and taken up once it is.
    class FoundAhead {
    public:
        // Finds the marks of line `line`, which starts in `lineStart`, and
        // returns the state at its end. Raises WorkCancelled when the work
        // it is part of is stopped.
        ScanState findLine(int line, std::string_view text, ScanState lineStart, const LineColourer& colourer);

    private:
        friend class LongLineStates;
        MarkedLines lines_;
    };
    void takeFoundAhead(FoundAhead found) noexcept { lines_ = std::move(found.lines_); }

private:
    LineMarks& marksOf(int line, std::string_view text, ScanState lineStart);
    // A new mark after marks[index], at the first run start from kSpacing
    // after it and before `limit`; false when there is none.
    static bool markAfter(LineMarks& marks, std::size_t index, std::size_t limit, std::string_view text,
                          const LineColourer& colourer);
    // Makes marks[index], which follows an edit, right: scanned from the mark
    // before it (with new marks on the way where the edit left a wide gap).
    static void check(LineMarks& marks, std::size_t index, std::string_view text, const LineColourer& colourer);

    MarkedLines lines_;  // a document has few long lines
};

}  // namespace quillon
