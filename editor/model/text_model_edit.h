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

    // Keeps what the operation did; the outermost one tells observers. When
    // memory runs out, the whole operation has been taken back before this
    // throws.
    void finish()
    {
        finished_ = true;
        model_.finishEdit();
    }

private:
    TextModel& model_;
    bool finished_ = false;
};

}  // namespace quillon
