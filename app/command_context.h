#pragma once
// What every command class works with: the document's state, the editor,
// the desktop, and the main window as the parent of what they show.

class QWidget;

namespace quillon {

class DocumentState;
class Platform;
class TAdvMemo;

struct CommandContext {
    DocumentState& state;
    TAdvMemo& editor;
    Platform& platform;
    QWidget& window;
};

}  // namespace quillon
