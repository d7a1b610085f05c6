#pragma once
// The editor's context menu: Undo, Redo, Copy, Cut, Paste, Delete and Select
// All, each enabled for the state it finds; an item chosen runs its edit
// command through the command runner, as every other route does.

class QPoint;

namespace quillon {

class CommandRunner;
class EditCommands;
class Platform;
class TAdvMemo;

struct EditorContextMenuParts {
    TAdvMemo& editor;  // the menu's parent and the text it acts on
    Platform& platform;
    CommandRunner& runner;
    EditCommands& commands;
};

// Builds the menu for the current state and shows it at the point.
void showEditorContextMenu(const EditorContextMenuParts& parts, const QPoint& globalPos);

}  // namespace quillon
