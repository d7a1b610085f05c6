#pragma once
// The main window's commands as data: one row per menu item and tool button,
// in display order, with its name, caption, shortcut, picture and the handler
// that does its work, or the control whose click it forwards to.
//
// The names are the window's own control names (Open1, ToolButton6) and the
// handlers are named after the control and its event (ToolButton6Click).

#include <QKeySequence>
#include <QString>

#include <vector>

namespace quillon {

class MainController;

struct CommandRow {
    using Handler = void (MainController::*)();

    const char* name;     // "Open1", "ToolButton6"; separators are named too ("N4")
    const char* caption;  // "-" for a separator
    QKeySequence shortcut;
    int picture = -1;                  // tool buttons: the picture's index; -1 for a separator
    Handler handler = nullptr;         // the command's handler
    const char* forwardsTo = nullptr;  // or the control whose click runs the command
    bool visible = true;
    bool checkable = false;
    bool checked = false;

    bool isSeparator() const { return caption[0] == '-' || caption[0] == '\0'; }
};

struct MenuRows {
    const char* name;
    const char* caption;
    std::vector<CommandRow> items;
};

const std::vector<MenuRows>& mainMenuRows();
const std::vector<CommandRow>& toolBarRows();

// The resource path of a tool-bar picture by its index.
QString toolBarPicturePath(int index);

}  // namespace quillon
