/*
 * Builds the constant tables that describe the main menu and the tool bar, and finds the tool
 * bar's pictures. Small helpers make one row each: a row that names a handler, a row that names
 * another control to click, or a separator; two more take a finished row and change its visibility
 * or check state. The two tables refer to each other by control name, in both directions, so a
 * control renamed in one must be renamed in the other as well. Each table is built on its first
 * request and shared by later callers.
 */
#include "app/command_table.h"

#include "app/main_controller.h"

#include <QDir>

namespace quillon {

namespace {

// Picture indexes start at 0, so -1 can't clash with one. It equals the default in CommandRow,
// which separators rely on because they set no picture.
constexpr int kNoPicture = -1;

// A menu item or tool button whose handler does the work.
CommandRow runs(const char* name, const char* caption, CommandRow::Handler handler, QKeySequence shortcut = {},
                int picture = kNoPicture)
{
    // The values fill CommandRow in the order of its fields, so reordering the struct means
    // changing these helpers too. The forwarding target stays null.
    return {name, caption, shortcut, picture, handler};
}

// One whose handler only clicks another control.
CommandRow forwards(const char* name, const char* caption, const char* target, QKeySequence shortcut = {},
                    int picture = kNoPicture)
{
    // The null handler only holds the place before the target.
    return {name, caption, shortcut, picture, nullptr, target};
}

// The caption is what marks the row: isSeparator() looks at its first character, so both "-" and
// the empty caption used in the tool bar count, and a command's caption must not begin with a
// dash.
CommandRow separator(const char* name, const char* caption = "-")
{
    return {name, caption, {}};
}

// Works on its own copy of the row, so it can wrap the result of any other helper. The row stays
// in the table, and its name can still be a target: Goto1 forwards to the hidden ToolButton16.
CommandRow hidden(CommandRow row)
{
    row.visible = false;
    return row;
}

// The state given here is only the initial one: Classic starts checked, Twilight and Word Wrap
// unchecked.
CommandRow checkItem(CommandRow row, bool checked)
{
    row.checkable = true;
    row.checked = checked;
    return row;
}

}  // namespace

// The reference stays valid until the program's static objects are destroyed, so callers needn't
// copy the rows.
const std::vector<MenuRows>& mainMenuRows()
{
    // Every forwarding row here names a tool button that has a handler of its own, so a click is
    // passed on once and can't circle. The compiler checks handler names but not these target
    // strings.
    static const std::vector<MenuRows> menus = {
        {"File1",
         "File",
         {
             runs("New1", "New", &MainController::New1Click),
             forwards("Open1", "Open", "ToolButton1", QKeySequence(Qt::Key_F2)),
             forwards("Save1", "Save", "ToolButton6"),
             runs("Saveas1", "Save as ...", &MainController::Saveas1Click),
             hidden(runs("Close1", "Close", nullptr)),
             separator("N4"),
             forwards("Print1", "Print", "ToolButton8", QKeySequence(Qt::CTRL | Qt::Key_P)),
             separator("N1"),
             runs("Exit1", "Exit", &MainController::Exit1Click, QKeySequence(Qt::Key_F10)),
         }},
        {"Edit1",
         "Edit",
         {
             runs("Undo1", "Undo", &MainController::Undo1Click, QKeySequence(Qt::CTRL | Qt::Key_Z)),
             runs("Redo1", "Redo", &MainController::Redo1Click, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z)),
             separator("N2"),
             runs("Cut1", "Cut", &MainController::Cut1Click),
             runs("Copy1", "Copy", &MainController::Copy1Click, QKeySequence(Qt::CTRL | Qt::Key_C)),
             runs("Paste1", "Paste", &MainController::Paste1Click, QKeySequence(Qt::CTRL | Qt::Key_V)),
             separator("N3"),
             runs("Delete1", "Delete", &MainController::Delete1Click, QKeySequence(Qt::CTRL | Qt::Key_Delete)),
             runs("SelectAll1", "Select All", &MainController::SelectAll1Click, QKeySequence(Qt::CTRL | Qt::Key_A)),
             runs("DeleteLine1", "Delete Line", &MainController::DeleteLine1Click, QKeySequence(Qt::CTRL | Qt::Key_Y)),
             separator("N6"),
             forwards("Find1", "Find...", "ToolButton11"),
             runs("FindNext1", "Find Next", &MainController::FindNext1Click),
             runs("FindPrevious1", "Find Previous", &MainController::FindPrevious1Click),
             forwards("Goto1", "Go to line...", "ToolButton16"),
             runs("CopyXPath1", "Copy XPath", &MainController::CopyXPath1Click),
         }},
        {"View1",
         "View",
         {
             checkItem(runs("WordWrap1", "Word Wrap", &MainController::WordWrap1Click), false),
             forwards("ViewinIE1", "View in IE", "ToolButton12"),
             separator("N5"),
             checkItem(runs("ColourschemeTwilight1", "Colour scheme: Twilight",
                            &MainController::ColourschemeTwilight1Click),
                       false),
             checkItem(runs("ColourschemeClassic1", "Colour scheme: Classic",
                            &MainController::ColourschemeClassic1Click),
                       true),
         }},
        {"XML1",
         "XML",
         {
             forwards("FormatTidy1", "Format (Tidy)", "ToolButton2"),
             forwards("Validate1", "Validate", "ToolButton9"),
             runs("ValidateAgainst1", "Validate against...", &MainController::ValidateAgainst1Click),
             runs("DocConfiguration1", "Doc Configuration", &MainController::DocConfiguration1Click),
             runs("XPath1", "XPath...", &MainController::XPath1Click, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X)),
         }},
        {"Help1",
         "Help",
         {
             runs("About1", "About", &MainController::About1Click),
         }},
    };
    return menus;
}

const std::vector<CommandRow>& toolBarRows()
{
    // The empty braces stand for no shortcut, so that the picture index can follow. Indexes are
    // independent of the display order: ToolButton15 comes first with picture 13. It forwards to
    // New1 in the File menu, the one link in this direction.
    static const std::vector<CommandRow> buttons = {
        forwards("ToolButton15", "New", "New1", {}, 13),
        runs("ToolButton1", "Open File", &MainController::ToolButton1Click, {}, 0),
        hidden(runs("ToolButton14", "Close", &MainController::ToolButton14Click, {}, 12)),
        runs("ToolButton6", "Save", &MainController::ToolButton6Click, {}, 4),
        separator("ToolButton7", ""),
        hidden(runs("ToolButton13", "Add Node", &MainController::ToolButton13Click, {}, 9)),
        runs("ToolButton2", "Format", &MainController::ToolButton2Click, {}, 1),
        runs("ToolButton9", "Validate", &MainController::ToolButton9Click, {}, 6),
        runs("ToolButton18", "Config", &MainController::ToolButton18Click, {}, 14),
        separator("ToolButton17", ""),
        hidden(runs("ToolButton16", "Go to", &MainController::ToolButton16Click, {}, 11)),
        runs("ToolButton11", "Search", &MainController::ToolButton11Click, {}, 7),
        separator("ToolButton4", ""),
        runs("ToolButton12", "View in IE", &MainController::ToolButton12Click, {}, 8),
        runs("ToolButton8", "Print", &MainController::ToolButton8Click, {}, 5),
        runs("ToolButton3", "About", &MainController::ToolButton3Click, {}, 2),
        separator("ToolButton10", ""),
        runs("ToolButton5", "Exit", &MainController::ToolButton5Click, {}, 3),
    };
    return buttons;
}

// Finds the picture by the number in its name, so the descriptive part can change without touching
// the code. The number is padded to two digits: index 4 searches for "toolbar-04-*.svg".
QString toolBarPicturePath(int index)
{
    // The pictures are named "toolbar-NN-what.svg" after their index.
    const QString pattern = QStringLiteral("toolbar-%1-*.svg").arg(index, 2, 10, QLatin1Char('0'));
    const QStringList found = QDir(QStringLiteral(":/pictures")).entryList({pattern}, QDir::Files);
    // No match gives a null string rather than a path to a picture that doesn't exist.
    if (found.isEmpty())
        return {};
    // entryList returns bare file names, so the folder is put back in front. Should several names
    // match, the first in the listing's order is taken.
    return QStringLiteral(":/pictures/") + found.constFirst();
}

}  // namespace quillon
