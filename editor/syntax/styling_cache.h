#pragma once
// Remembers the scan state at the start of each line of one text, so that
// colouring a line costs that line and not every line above it.

#include "text/line_list.h"
#include "editor/syntax/line_colourer.h"
#include "editor/syntax/scan_state.h"

#include <cstdint>
#include <vector>

namespace quillon {

class StylingCache {
public:
    // Starts over with another colourer (or none); every remembered state goes.
    // The colourer must outlive its use here.
    void attach(const LineColourer* colourer);
    const LineColourer* colourer() const { return colourer_; }

    // Call after every change of the text: lines [first, first + removed) were
    // replaced by `inserted` lines. An edit inside one line is (line, 1, 1).
    // Negative arguments throw std::invalid_argument.
    void linesChanged(int first, int removed, int inserted);

    // The state at the start of `line` (0 to lines.size(); lines.size() gives
    // the state after the last line). Scans forward from the last state known
    // to be right and stops early where a rescanned line starts as it did
    // before the change. Throws std::logic_error without a colourer and
    // std::out_of_range for a line outside the text.
    ScanState stateAt(int line, const LineList& lines);

    // The state at the end of `line`, found by colouring all of it from
    // stateAt(line). When `line` is the last line with a known start, it
    // becomes the start of the next one, so colouring top to bottom scans
    // each line once instead of twice.
    void lineColoured(int line, ScanState atEnd);

    // The states at the start of the first lines, found by a scan from the
    // text's start before the text was loaded; taken while nothing past the
    // first line is known.
    void startsFoundAhead(std::vector<ScanState> starts) noexcept;

    // Lines scanned so far; lets tests see how much a query had to redo.
    std::uint64_t linesScanned() const { return linesScanned_; }

private:
    int verifiedCount() const;
    void forgetBeyond(int count);

    const LineColourer* colourer_ = nullptr;
    // starts_[i] is the remembered state at the start of line i. Below the
    // first break it is right; from a break on it is only right if the line
    // before the break turns out to end in the remembered state.
    std::vector<ScanState> starts_;
    // Sorted lines whose remembered state may not follow from the line above.
    std::vector<int> breaks_;
    std::uint64_t linesScanned_ = 0;
};

}  // namespace quillon
