#pragma once
// The Edit menu's commands, the context menu's Delete and the Go to window's
// OK button, acting on the editor whether or not it has the focus.

#include "app/command_context.h"

#include <QString>

namespace quillon {

class EditCommands {
public:
    explicit EditCommands(EditorCommandContext context);

    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteAll();
    void selectAll();
    void deleteLine();
    void deleteSelection();

    // Moves the caret to the start of the line the Go to field names.
    void goToLine(const QString& fieldText);

private:
    EditorCommandContext context_;
};

// A whole number as the field holds it, or an error naming the text:
// "'%s' is not a valid integer value".
int parseWholeNumber(const QString& text);

}  // namespace quillon
