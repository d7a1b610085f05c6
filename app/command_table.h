#pragma once
// The main window's command table as data: every menu item and tool button
// with its name, caption, shortcut, picture and visibility, in display order.

#include <QKeySequence>
#include <QString>

#include <vector>

namespace quillon {

struct MenuItemSpec {
    const char* name;     // "Open1"; separators are named too ("N4")
    const char* caption;  // "-" for a separator
    QKeySequence shortcut;
    bool visible = true;
    bool checkable = false;
    bool checked = false;
};

struct MenuSpec {
    const char* name;
    const char* caption;
    std::vector<MenuItemSpec> items;
};

struct ToolButtonSpec {
    const char* name;     // "ToolButton6"; separators too
    const char* caption;  // empty for a separator
    int picture = -1;     // index into the tool-bar pictures; -1 for a separator
    bool visible = true;
};

const std::vector<MenuSpec>& mainMenuSpec();
const std::vector<ToolButtonSpec>& toolBarSpec();

// The resource path of a tool-bar picture by its index.
QString toolBarPicturePath(int index);

}  // namespace quillon
