#pragma once
// The document the program edits, owned by the program rather than by any
// window: its text (lines, line breaks, character set, the undo history and
// its save point) and its state (the file it belongs to and what that file
// was when last read or written, unsaved changes, caption and status). The
// editor shows its text; the commands work on it, so they can run without a
// window.

#include "app/document_state.h"
#include "editor/model/text_model.h"

namespace quillon {

class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    TextModel& text() { return text_; }
    const TextModel& text() const { return text_; }
    DocumentState& state() { return state_; }
    const DocumentState& state() const { return state_; }

private:
    TextModel text_;
    DocumentState state_;
};

}  // namespace quillon
