#pragma once
// What the command classes work with. The document's commands need only the
// document, the desktop, a window to own what they show and a way to run
// their long steps, so they run without any window; the commands on what the editor shows (caret,
// scrolling, clipboard, Find) have the editor as well.

class QWidget;

namespace quillon {

class Document;
class LongWork;
class Platform;
class TAdvMemo;

struct CommandContext {
    Document& document;
    Platform& platform;
    QWidget* window;     // owns the boxes and dialogs shown; null: the desktop's
    LongWork& longWork;  // runs the long steps
};

struct EditorCommandContext : CommandContext {
    TAdvMemo& editor;
};

}  // namespace quillon
