#pragma once
// The scope of one operation of the text model: an operation not finished,
// because memory ran out part way, is taken back whole when it is left.

#include "editor/model/text_model.h"

namespace quillon {

class TextModel::Edit {
public:
    explicit Edit(TextModel& model) : model_(model) { model_.beginEdit(); }
    ~Edit()
    {
        if (!finished_)
            model_.abandonEdit();
    }
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

    // Keeps what the operation did; the outermost one then tells observers.
    void finish()
    {
        const bool outermost = model_.commitEdit();
        finished_ = true;
        if (outermost)
            model_.tellObservers();
    }

private:
    TextModel& model_;
    bool finished_ = false;
};

}  // namespace quillon
