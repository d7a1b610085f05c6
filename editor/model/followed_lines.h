#pragma once
// Line numbers that follow the text's edits: a line moves down or up as lines
// are inserted or removed above it. The error mark in the gutter goes away
// when its own line is edited; a problem's row stays, on the nearest line.

#include "editor/model/text_model.h"

#include <functional>
#include <vector>

namespace quillon {

class FollowedLines : private TextModelObserver {
public:
    enum class WhenEdited { Drop, Keep };

    FollowedLines(const TextModel& model, WhenEdited whenEdited);
    ~FollowedLines() override;
    FollowedLines(const FollowedLines&) = delete;
    FollowedLines& operator=(const FollowedLines&) = delete;

    // Lines counted from 0, in any order; the same line may be there twice.
    const std::vector<int>& lines() const { return lines_; }
    void setLines(std::vector<int> lines);
    void clear();
    bool contains(int line) const;

    // Called after the lines changed, by an edit or a call above.
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void linesDidChange(int first, int removed, int inserted) override;
    void textDidChange() override {}
    void tell();

    const TextModel& model_;
    WhenEdited whenEdited_;
    std::vector<int> lines_;
    std::function<void()> listener_;
};

}  // namespace quillon
