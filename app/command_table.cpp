#include "app/command_table.h"

#include <QDir>

namespace quillon {

const std::vector<MenuSpec>& mainMenuSpec()
{
    static const std::vector<MenuSpec> menus = {
        {"File1", "File",
         {
             {"New1", "New", {}},
             {"Open1", "Open", QKeySequence(Qt::Key_F2)},
             {"Save1", "Save", {}},
             {"Saveas1", "Save as ...", {}},
             {"Close1", "Close", {}, false},
             {"N4", "-", {}},
             {"Print1", "Print", QKeySequence(Qt::CTRL | Qt::Key_P)},
             {"N1", "-", {}},
             {"Exit1", "Exit", QKeySequence(Qt::Key_F10)},
         }},
        {"Edit1", "Edit",
         {
             {"Undo1", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
             {"Redo1", "Redo", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z)},
             {"N2", "-", {}},
             {"Cut1", "Cut", {}},
             {"Copy1", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
             {"Paste1", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
             {"N3", "-", {}},
             {"Delete1", "Delete", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
             {"SelectAll1", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A)},
             {"DeleteLine1", "Delete Line", QKeySequence(Qt::CTRL | Qt::Key_Y)},
         }},
        {"View1", "View",
         {
             {"WordWrap1", "Word Wrap", {}, true, true, false},
             {"ViewinIE1", "View in IE", {}},
             {"N5", "-", {}},
             {"ColourschemeTwilight1", "Colour scheme: Twilight", {}, true, true, false},
             {"ColourschemeClassic1", "Colour scheme: Classic", {}, true, true, true},
         }},
        {"XML1", "XML",
         {
             {"FormatTidy1", "Format (Tidy)", {}},
             {"Validate1", "Validate", {}},
             {"DocConfiguration1", "Doc Configuration", {}},
         }},
        {"Help1", "Help",
         {
             {"About1", "About", {}},
         }},
    };
    return menus;
}

const std::vector<ToolButtonSpec>& toolBarSpec()
{
    static const std::vector<ToolButtonSpec> buttons = {
        {"ToolButton15", "New", 13},
        {"ToolButton1", "Open File", 0},
        {"ToolButton14", "Close", 12, false},
        {"ToolButton6", "Save", 4},
        {"ToolButton7", "", -1},
        {"ToolButton13", "Add Node", 9, false},
        {"ToolButton2", "Format", 1},
        {"ToolButton9", "Validate", 6},
        {"ToolButton18", "Config", 14},
        {"ToolButton17", "", -1},
        {"ToolButton16", "Go to", 11, false},
        {"ToolButton11", "Search", 7},
        {"ToolButton4", "", -1},
        {"ToolButton12", "View in IE", 8},
        {"ToolButton8", "Print", 5},
        {"ToolButton3", "About", 2},
        {"ToolButton10", "", -1},
        {"ToolButton5", "Exit", 3},
    };
    return buttons;
}

QString toolBarPicturePath(int index)
{
    // The pictures are named "toolbar-NN-what.svg" after their index.
    const QString pattern = QStringLiteral("toolbar-%1-*.svg").arg(index, 2, 10, QLatin1Char('0'));
    const QStringList found = QDir(QStringLiteral(":/pictures")).entryList({pattern}, QDir::Files);
    if (found.isEmpty())
        return {};
    return QStringLiteral(":/pictures/") + found.constFirst();
}

}  // namespace quillon
