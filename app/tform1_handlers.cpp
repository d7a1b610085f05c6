// The main window's named handlers. Each is short: it calls the command that
// does the work. Those that only click another control are rows of the
// command table that forward.
#include "app/add_node_commands.h"
#include "app/browser_commands.h"
#include "app/document_commands.h"
#include "app/edit_commands.h"
#include "app/program_windows.h"
#include "app/search_print_commands.h"
#include "app/tabout_box.h"
#include "app/tform1.h"
#include "app/web_page.h"
#include "dialogs/tfrm_add_node.h"
#include "dialogs/tfrm_goto.h"
#include "editor/view/colour_scheme.h"
#include "editor/view/tadv_memo.h"
#include "platform/platform.h"

namespace quillon {

// Needs windows_ filled in, since it dereferences the windows to build the commands and connect
// their signals. Run it once: a second call would connect each signal again, and one click would
// then act twice. It does not create editCommands_, which the Go to and context menu handlers use
// when they are called.
void TForm1::windowsCreated()
{
    documentCommands_ = std::make_unique<DocumentCommands>(commandContext(), xmlDoc1_, *windows_.frmConfig);
    addNodeCommands_ = std::make_unique<AddNodeCommands>(commandContext(), xmlDoc1_, *windows_.frmAddNode);
    // The command object is looked up through this at each click, and this as the context object
    // ends the connection with the main window.
    connect(windows_.frmAddNode, &TfrmAddNode::Button2Click, this,
            [this] { runCommand([this] { addNodeCommands_->addElement(); }); });
    connect(windows_.frmAddNode, &TfrmAddNode::Button1Click, this,
            [this] { runCommand([this] { addNodeCommands_->listFirstNode(); }); });
    connect(windows_.AboutBox, &TAboutBox::Label1Click, this, [this] { platform_.shellOpen(webPageAddress()); });
    // The inner lambda holds its own copy of the text, so it does not depend on the signal's
    // argument staying alive.
    connect(windows_.FrmGoto, &TFrmGoto::okClicked, this,
            [this](const QString& text) { runCommand([this, text] { editCommands_->goToLine(text); }); });
    advMemo1_->setContextMenuHandler([this](const QPoint& at) { editCommands_->showContextMenu(at); });
}

// --- File -----------------------------------------------------------------------

void TForm1::New1Click()
{
    documentCommands_->newDocument();
}

void TForm1::ToolButton1Click()
{
    documentCommands_->open();
}

void TForm1::ToolButton6Click()
{
    documentCommands_->save();
}

void TForm1::Saveas1Click()
{
    documentCommands_->saveAs();
}

// The hidden Close button runs no command.
void TForm1::ToolButton14Click() {}

// close() sends a close event, so closeEvent still asks about unsaved changes, and a No keeps the
// window open.
void TForm1::Exit1Click()
{
    close();
}

// Takes the same way out as Exit1Click, with the same question.
void TForm1::ToolButton5Click()
{
    close();
}

// --- Edit -----------------------------------------------------------------------

void TForm1::Undo1Click()
{
    editCommands_->undo();
}

void TForm1::Redo1Click()
{
    editCommands_->redo();
}

void TForm1::Cut1Click()
{
    editCommands_->cut();
}

void TForm1::Copy1Click()
{
    editCommands_->copy();
}

void TForm1::Paste1Click()
{
    editCommands_->paste();
}

void TForm1::Delete1Click()
{
    editCommands_->deleteAll();
}

void TForm1::SelectAll1Click()
{
    editCommands_->selectAll();
}

void TForm1::DeleteLine1Click()
{
    editCommands_->deleteLine();
}

// The item's check mark has already flipped; the editor follows it.
void TForm1::WordWrap1Click()
{
    // action() gives null for an unknown name and the result is not tested here, so the command
    // table must keep a row named WordWrap1.
    advMemo1_->setWordWrap(action(QStringLiteral("WordWrap1"))->isChecked());
}

// Nothing is read back here; the entered line arrives later through okClicked, connected in
// windowsCreated.
void TForm1::ToolButton16Click()
{
    windows_.FrmGoto->showBeside(this);
}

// --- View -----------------------------------------------------------------------

void TForm1::ToolButton12Click()
{
    // Only the current file's path is handed over, not the editor's text. fromStdString reads the
    // path as UTF-8.
    viewInBrowser(platform_, QString::fromStdString(state_.currentFile()));
}

void TForm1::ColourschemeTwilight1Click()
{
    applyScheme(twilightScheme());
}

void TForm1::ColourschemeClassic1Click()
{
    applyScheme(classicScheme());
}

// The check marks first, then the colours and the style set.
void TForm1::applyScheme(const ColourScheme& scheme)
{
    // Both names must be in the command table, as a missing one gives a null action. Clicking a
    // checkable item that is already checked unchecks it first, and this line checks it again.
    // setChecked emits toggled but not triggered, so it does not count as another click.
    action(QString::fromLatin1(scheme.checkedItem))->setChecked(true);
    action(QString::fromLatin1(scheme.uncheckedItem))->setChecked(false);
    applyColourScheme(*advMemo1_, scheme);
}

// --- XML ------------------------------------------------------------------------

void TForm1::ToolButton2Click()
{
    documentCommands_->format();
}

void TForm1::ToolButton9Click()
{
    documentCommands_->validate();
}

void TForm1::DocConfiguration1Click()
{
    documentCommands_->showConfiguration();
}

void TForm1::ToolButton18Click()
{
    documentCommands_->configure();
}

void TForm1::ToolButton13Click()
{
    // The window's two buttons come back through the connections made in windowsCreated.
    addNodeCommands_->showWindow();
}

// --- Search and print ------------------------------------------------------------

void TForm1::ToolButton11Click()
{
    searchPrintCommands_->openFindDialog();
}

void TForm1::ToolButton8Click()
{
    // print() throws std::runtime_error when there is no default printer or printing fails; this
    // handler lets it through to its caller.
    searchPrintCommands_->print();
}

// --- Help -----------------------------------------------------------------------

void TForm1::About1Click()
{
    // Both About commands show the one box held in windows_, so it must be ready to be shown again
    // after closing.
    platform_.runModal(*windows_.AboutBox);
}

void TForm1::ToolButton3Click()
{
    platform_.runModal(*windows_.AboutBox);
}

void TForm1::Label2Click()
{
    platform_.shellOpen(webPageAddress());
}

}  // namespace quillon
