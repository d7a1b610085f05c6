#pragma once
// The cells of the text's longest line, kept up to date as the model
// changes: an edit costs the lines it changed, and only the removal of the
// longest line asks for a scan of all, which waits until the length is next
// asked for. A line of characters of more than one byte counts its bytes for
// their cells and four for each tab (never fewer), so no short line is
// decoded to be measured. A long line is counted exactly by the spots the
// model keeps along it, so an edit anywhere in it costs a block of it; a
// change of the document's character set measures every line again.

#include "editor/model/text_model.h"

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
    int cellsOf(int line) const { return cellsOf(line, model_.line(line)); }
    int cellsOf(int line, std::string_view text) const;

    const TextModel& model_;
    int length_ = 0;
    int line_ = -1;  // -1: scan on the next question
    CharSet measuredIn_ = CharSet::Utf8;
};

}  // namespace quillon
