#pragma once
// The editor's context menu: Undo, Redo, Copy, Cut, Paste, Delete, Select
// All and Copy XPath, each enabled for the state it finds; an item chosen runs its
// command through the command runner, as every other route does.

#include "app/command.h"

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
    Command copyXPath;  // the path of the node at the caret
};

// Builds the menu for the current state and shows it at the point.
void showEditorContextMenu(const EditorContextMenuParts& parts, const QPoint& globalPos);

}  // namespace quillon
