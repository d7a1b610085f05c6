// The main window's named handlers. Each is short: it calls the command that
// does the work. Those that only click another control are rows of the
// command table that forward.
#include "app/browser_commands.h"
#include "app/main_controller.h"
#include "app/program_windows.h"
#include "app/tabout_box.h"
#include "app/tform1.h"
#include "app/web_page.h"
#include "dialogs/tfrm_goto.h"
#include "editor/view/colour_scheme.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"

namespace quillon {

// --- File -----------------------------------------------------------------------

void MainController::New1Click()
{
    documentCommands_.newDocument();
}

void MainController::ToolButton1Click()
{
    documentCommands_.open();
}

// Save and Save As are separate calls on documentCommands_, save() here and saveAs() in
// Saveas1Click, so the choice between them is made by the control used and not by a flag.
void MainController::ToolButton6Click()
{
    documentCommands_.save();
}

void MainController::Saveas1Click()
{
    documentCommands_.saveAs();
}

// The hidden Close button runs no command.
void MainController::ToolButton14Click() {}

// Closing goes through the main window itself, the same call that ToolButton5Click makes, so both
// routes leave the program in the same way.
void MainController::Exit1Click()
{
    form_.close();
}

void MainController::ToolButton5Click()
{
    form_.close();
}

// --- Edit -----------------------------------------------------------------------

void MainController::Undo1Click()
{
    editCommands_.undo();
}

void MainController::Redo1Click()
{
    editCommands_.redo();
}

void MainController::Cut1Click()
{
    editCommands_.cut();
}

void MainController::Copy1Click()
{
    editCommands_.copy();
}

void MainController::Paste1Click()
{
    editCommands_.paste();
}

void MainController::CopyXPath1Click()
{
    xpathCommands_.copyXPath();
}

void MainController::XPath1Click()
{
    xpathCommands_.showWindow();
}

// The whole deletion is left to deleteAll(), so this is a different command from DeleteLine1Click,
// which calls deleteLine().
void MainController::Delete1Click()
{
    editCommands_.deleteAll();
}

void MainController::SelectAll1Click()
{
    editCommands_.selectAll();
}

void MainController::DeleteLine1Click()
{
    editCommands_.deleteLine();
}

// The item's check mark has already flipped; the editor follows it.
void MainController::WordWrap1Click()
{
    // The action is found by its name and used at once, so the string must match the name the form
    // knows it by.
    form_.AdvMemo1()->setWordWrap(form_.action(QStringLiteral("WordWrap1"))->isChecked());
}

void MainController::ToolButton16Click()
{
    windows_.FrmGoto->showBeside(&form_);
}

// --- View -----------------------------------------------------------------------

void MainController::ToolButton12Click()
{
    // The browser gets the path of the current file and not the editor's text.
    viewInBrowser(platform_, QString::fromStdString(form_.documentState().currentFile()));
}

void MainController::ColourschemeTwilight1Click()
{
    applyScheme(twilightScheme());
}

void MainController::ColourschemeClassic1Click()
{
    applyScheme(classicScheme());
}

// The check marks first, then the colours and the style set.
void MainController::applyScheme(const ColourScheme& scheme)
{
    // Both marks are set outright, one on and one off, so the result does not depend on how they
    // stood before. Picking the scheme already in use, whose own click may have cleared its mark,
    // still ends with that mark on.
    form_.action(QString::fromLatin1(scheme.checkedItem))->setChecked(true);
    form_.action(QString::fromLatin1(scheme.uncheckedItem))->setChecked(false);
    applyColourScheme(*form_.AdvMemo1(), scheme);
}

// --- XML ------------------------------------------------------------------------

void MainController::ToolButton2Click()
{
    documentCommands_.format();
}

void MainController::ToolButton9Click()
{
    documentCommands_.validate();
}

void MainController::ValidateAgainst1Click()
{
    documentCommands_.validateAgainst();
}

void MainController::DocConfiguration1Click()
{
    documentCommands_.showConfiguration();
}

void MainController::ToolButton18Click()
{
    documentCommands_.configure();
}

void MainController::ToolButton13Click()
{
    addNodeCommands_.showWindow();
}

// --- Search and print ------------------------------------------------------------

void MainController::ToolButton11Click()
{
    searchPrintCommands_.openFindDialog();
}

void MainController::FindNext1Click()
{
    // The flag is the direction: true searches on, and FindPrevious1Click passes false to the same
    // method.
    searchPrintCommands_.findAgain(true);
}

void MainController::FindPrevious1Click()
{
    searchPrintCommands_.findAgain(false);
}

void MainController::ToolButton8Click()
{
    searchPrintCommands_.print();
}

// --- Help -----------------------------------------------------------------------

void MainController::About1Click()
{
    // The box is reached through the pointer that ProgramWindows sets before it builds this
    // controller, so it can be dereferenced here. ToolButton3Click opens the same box.
    platform_.runModal(*windows_.AboutBox);
}

void MainController::ToolButton3Click()
{
    platform_.runModal(*windows_.AboutBox);
}

void MainController::Label2Click()
{
    platform_.shellOpen(webPageAddress());
}

}  // namespace quillon
