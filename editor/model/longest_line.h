#pragma once
// The cells of the text's longest line, kept up to date as the model
// changes: an edit costs the lines it changed, and only the removal of the
// longest line asks for a scan of all, which waits until the length is next
// asked for. A line of characters of more than one byte counts its bytes for
// their cells and four for each tab (never fewer), so no line is decoded to
// be measured; either count stays an upper bound when the character set
// changes. Editing near the end of a line of megabytes goes on from what
// is known of its unchanged start.

#include "editor/model/text_model.h"
#include "text/line_cells.h"

namespace quillon {

class LongestLine : private TextModelObserver {
public:
    explicit LongestLine(const TextModel& model);
    ~LongestLine() override;
    LongestLine(const LongestLine&) = delete;
    LongestLine& operator=(const LongestLine&) = delete;

    int length();

private:
    void linesDidChange(int first, int removed, int inserted) override;
    void textDidChange() override {}
    int cellsOf(int line) const;
    // The same for a line just edited inside.
    int cellsOfEdited(int line);

    // Lines from this length on keep what is known of their start, up to
    // the last multiple of it.
    static constexpr std::size_t kLongLine = 64 * 1024;

    const TextModel& model_;
    int length_ = 0;
    int line_ = -1;       // -1: scan on the next question
    int knownLine_ = -1;  // the long line `known_` describes; -1: none
    CharSet knownSet_ = CharSet::Utf8;
    CellBoundPrefix known_;
};

}  // namespace quillon
