// The main window's commands: built after the five windows, wired once.
#include "app/main_controller.h"

#include "app/clickable_label.h"
#include "app/command_table.h"
#include "app/editor_context_menu.h"
#include "app/file_changed_bar.h"
#include "app/problems_panel.h"
#include "app/program_windows.h"
#include "app/tabout_box.h"
#include "app/tform1.h"
#include "app/web_page.h"
#include "app/xpath_results_panel.h"
#include "app/xpath_window.h"
#include "dialogs/find_dialog.h"
#include "dialogs/tfrm_add_node.h"
#include "dialogs/tfrm_goto.h"
#include "editor/view/tadv_memo.h"
#include "platform/local_file_name.h"
#include "platform/platform.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <stdexcept>
#include <string>
#include <utility>

namespace quillon {

namespace {

CommandContext contextOf(TForm1& form, Platform& platform, LongWork& longWork)
{
    return {form.document(), platform, &form, longWork};
}

EditorCommandContext editorContextOf(TForm1& form, Platform& platform, LongWork& longWork)
{
    return {contextOf(form, platform, longWork), *form.AdvMemo1()};
}

}  // namespace

// Members are built in the order the class declares them, whatever the order of this list. That
// order matters: the runner and the command groups take longWork_, and xpathCommands_ takes the
// window that xpathWindow_ points to, so both must be declared ahead of their users. The wiring
// waits for the body, when every member exists.
MainController::MainController(Platform& platform, ProgramWindows& windows)
    : platform_(platform),
      windows_(windows),
      form_(*windows.Form1),
      longWork_(form_, *form_.workProgress()),
      runner_(platform, &form_, *form_.AdvMemo1(), longWork_),
      documentCommands_(contextOf(form_, platform, longWork_), form_.XMLDoc1(), *windows.frmConfig,
                        [this](const ParseProblems& problems) { form_.problemsPanel()->replace(problems); }),
      editCommands_(editorContextOf(form_, platform, longWork_)),
      searchPrintCommands_(editorContextOf(form_, platform, longWork_)),
      addNodeCommands_(contextOf(form_, platform, longWork_), form_.XMLDoc1(), *windows.frmAddNode),
      xpathWindow_(new XPathWindow(&form_)),
      xpathCommands_(editorContextOf(form_, platform, longWork_), *xpathWindow_, *form_.xpathResults()),
      recovery_(windows.document().text(), windows.document().state(), RecoveryKeeper::intervalFromEnvironment()),
      diskWatch_(form_.documentState())
{
    wireTable();
    wireWindows();
    wireEditor();
    wireDiskWatch();
    wireRecentFiles();
    wireProblems();
    wireXPath();
}

MainController::~MainController() = default;

// Every row's action runs its handler through the runner, or clicks the
// control it forwards to. A row that forwards to a name no control has stops
// the program at start-up.
void MainController::wireTable()
{
    for (const MenuRows& menu : mainMenuRows()) {
        for (const CommandRow& item : menu.items)
            wireRow(item);
    }
    for (const CommandRow& button : toolBarRows())
        wireRow(button);
}

void MainController::wireRow(const CommandRow& row)
{
    QAction* source = form_.action(QString::fromLatin1(row.name));
    // Forwarding wins when a row has both a target and a handler; a row with neither gets no
    // connection.
    if (row.forwardsTo) {
        QAction* target = form_.action(QString::fromLatin1(row.forwardsTo));
        if (!target)
            throw std::logic_error(std::string("The command ") + row.name + " forwards to " + row.forwardsTo +
                                   ", which is no menu item or tool button");
        // Triggering the target runs whatever is connected to it at the time of the click, so the
        // target's row may be wired before or after this one. The command passes through the
        // runner once, by the target's own connection.
        connect(source, &QAction::triggered, target, [target] { target->trigger(); });
    } else if (row.handler) {
        // Made here, so that a click allocates nothing before the runner
        // can catch its running out of memory.
        const Command command =
            controlCommand(QString::fromLatin1(row.name), [this, handler = row.handler] { (this->*handler)(); });
        connect(source, &QAction::triggered, this, [this, command] { runner_.run(command); });
    }
}

void MainController::wireWindows()
{
    // The element name is read when the command runs, not here, so one command made at start-up
    // serves every click.
    const Command add = controlCommand(QStringLiteral("Button2"),
                                       [this] { addNodeCommands_.addElement(windows_.frmAddNode->elementName()); });
    connect(windows_.frmAddNode, &TfrmAddNode::Button2Click, this, [this, add] { runner_.run(add); });
    const Command list = controlCommand(QStringLiteral("Button1"), [this] {
        for (const QString& line : addNodeCommands_.firstNodeLines())
            windows_.frmAddNode->appendListLine(line);
    });
    connect(windows_.frmAddNode, &TfrmAddNode::Button1Click, this, [this, list] { runner_.run(list); });
    // Unlike the commands made once above, this one is built for each click because it carries the
    // field's text, which it copies. A text that is no number raises its error inside the runner.
    connect(windows_.FrmGoto, &TFrmGoto::okClicked, this, [this](const QString& text) {
        runner_.run(controlCommand(QStringLiteral("BitBtn1"), [this, text] { editCommands_.goToLine(text); }));
    });
    const Command link = controlCommand(QStringLiteral("Label1"), [this] { platform_.shellOpen(webPageAddress()); });
    connect(windows_.AboutBox, &TAboutBox::Label1Click, this, [this, link] { runner_.run(link); });
    const Command statusLink = controlCommand(QStringLiteral("Label2"), [this] { Label2Click(); });
    connect(form_.Label2(), &ClickableLabel::clicked, this, [this, statusLink] { runner_.run(statusLink); });

    FindDialog& find = searchPrintCommands_.findDialog();
    const Command findNext = controlCommand(QStringLiteral("FindNext"), [this] { searchPrintCommands_.findNext(); });
    connect(&find, &FindDialog::findNextPressed, this, [this, findNext] { runner_.run(findNext); });
    // Goes straight to the search commands, not through the runner.
    connect(&find, &FindDialog::closed, this, [this] { searchPrintCommands_.findDialogClosed(); });

    // Start-up work held back until the window is first active. Both parts are posted to this
    // object, and Qt delivers such calls in the order they were posted, so the start-up file is
    // opened before recovery is offered. std::exchange clears each request as it is taken, so it
    // cannot be carried out twice.
    connect(&form_, &TForm1::firstActivated, this, [this] {
        if (startUpFile_)
            openStartUpFileLater(*std::exchange(startUpFile_, std::nullopt));
        if (std::exchange(recoveryOfferWaits_, false))
            offerRecoveryLater();
    });
}

// A row chosen in the problems panel, F8 and Shift+F8 are commands like any
// other; a chosen row also gives the keyboard to the editor, to mend the problem.
void MainController::wireProblems()
{
    ProblemsPanel& panel = *form_.problemsPanel();
    // The focus moves only after run() has returned, so the jump to the problem comes first.
    connect(&panel, &ProblemsPanel::rowChosen, this, [this, &panel](int row) {
        runner_.run(controlCommand(QStringLiteral("ProblemsList"), [&panel, row] { panel.goTo(row); }));
        form_.AdvMemo1()->setFocus(Qt::OtherFocusReason);
    });
    // The sign of the step picks the command's name: 1 gives NextProblem, -1 gives
    // PreviousProblem. The row to go to is worked out when the command runs, from the row that is
    // current then.
    connect(&panel, &ProblemsPanel::stepRequested, this, [this, &panel](int step) {
        runner_.run(controlCommand(step > 0 ? QStringLiteral("NextProblem") : QStringLiteral("PreviousProblem"),
                                   [&panel, step] { panel.goTo(panel.rowAfterCurrent(step)); }));
    });
}

void MainController::wireEditor()
{
    TAdvMemo& memo = *form_.AdvMemo1();
    memo.setContextMenuHandler([this](const QPoint& at) { showContextMenu(at); });
    // The paths are captured by reference and belong to the signal, so the command must be over
    // when run() returns; a command kept for later would need a copy. The same holds for the
    // recent file, the XPath expression and the chosen result row below.
    connect(&memo, &TAdvMemo::filesDropped, this, [this](const QStringList& paths) {
        runner_.run(
            {QStringLiteral("open the dropped file"), [this, &paths] { documentCommands_.loadDroppedFiles(paths); }});
    });
}

// The bar above the editor follows what the watch notices; Reload is Open
// of the same file, with its question about unsaved edits.
void MainController::wireDiskWatch()
{
    connect(&diskWatch_, &DiskWatch::changeNoticed, this, &MainController::showDiskChange);
    FileChangedBar& bar = *form_.fileChangedBar();
    // Made once, but it looks up the current file when it runs, so after Save as it reloads the
    // new file. The state holds the path as bytes, which are turned back into a file name for
    // openFile().
    const Command reload{QStringLiteral("reload the file"), [this] {
                             documentCommands_.openFile(
                                 fileNameOfBytes(QByteArray::fromStdString(form_.documentState().currentFile())));
                         }};
    connect(&bar, &FileChangedBar::reloadClicked, this, [this, reload] { runner_.run(reload); });
    connect(&bar, &FileChangedBar::keepClicked, this, [this] { diskWatch_.keep(); });
}

// Between Save as and the Print item of the File menu.
void MainController::wireRecentFiles()
{
    // Looked up by object name, and checked because the reference taken from it below must not
    // come from a null pointer. This is also why the recent files menu is created here and not in
    // the constructor's list.
    auto* fileMenu = form_.ToolBar2()->findChild<QMenu*>(QStringLiteral("File1"));
    if (!fileMenu)
        throw std::logic_error("The main window has no File menu");
    recentFiles_ =
        std::make_unique<RecentFilesMenu>(*fileMenu, form_.action(QStringLiteral("N4")), form_.documentState());
    connect(recentFiles_.get(), &RecentFilesMenu::openRequested, this, [this](const QString& file) {
        runner_.run({QStringLiteral("open the recent file"), [this, &file] { documentCommands_.openFile(file); }});
    });
}

void MainController::wireXPath()
{
    connect(xpathWindow_, &XPathWindow::evaluateClicked, this, [this](const QString& expression) {
        runner_.run({QStringLiteral("evaluate the XPath expression"),
                     [this, &expression] { xpathCommands_.evaluate(expression); }});
    });
    connect(form_.xpathResults(), &XPathResultsPanel::nodeChosen, this, [this](const XPathRow& row) {
        runner_.run({QStringLiteral("go to the node"), [this, &row] { xpathCommands_.jumpTo(row); }});
    });
}

// Asks the watch for its present state instead of taking it from the signal, so this one slot
// shows the bar, switches its text and takes it away again.
void MainController::showDiskChange()
{
    FileChangedBar& bar = *form_.fileChangedBar();
    // This form of the name is for reading only; the reload command makes its own from the bytes.
    const QString file = shownFileName(form_.documentState().currentFile());
    switch (diskWatch_.change()) {
    case DiskWatch::Change::changed:
        bar.showChanged(file);
        break;
    case DiskWatch::Change::deleted:
        bar.showDeleted(file);
        break;
    case DiskWatch::Change::none:
        bar.hide();
        break;
    }
}

void MainController::showContextMenu(const QPoint& globalPos)
{
    // A local object is enough, since the menu's parts hold the command by value.
    const Command copyXPath{QStringLiteral("copy the XPath"), [this] { xpathCommands_.copyXPath(); }};
    showEditorContextMenu({*form_.AdvMemo1(), platform_, runner_, editCommands_, copyXPath}, globalPos);
}

// Opens the file after the window's first activation: before it, the path is only stored for the
// firstActivated handler; afterwards the opening is posted at once. A second call before the
// activation replaces the stored path, so one file at most is opened then.
void MainController::openAfterStartUp(const QString& path)
{
    if (!form_.activatedOnce()) {
        startUpFile_ = path;
        return;
    }
    openStartUpFileLater(path);
}

void MainController::offerRecoveryAfterStartUp()
{
    // Follows the same pattern as the start-up file, with a flag in place of a path. main() calls
    // both before it shows the window.
    if (!form_.activatedOnce()) {
        recoveryOfferWaits_ = true;
        return;
    }
    offerRecoveryLater();
}

void MainController::offerRecoveryLater()
{
    // Posted for the same reason as the opening of the start-up file. With this object as the
    // context, Qt drops the call if the controller is destroyed before it is delivered.
    QMetaObject::invokeMethod(
        this,
        [this] {
            runner_.run({QStringLiteral("recover unsaved changes"), [this] {
                             // The whole offer is one command for the runner, however many copies
                             // it goes through. Each copy is moved into recover(), whose answer is
                             // handed back: false means the user kept the text already in the
                             // editor.
                             recovery_.offerOrphans(platform_, &form_, [this](RecoveryCopy copy) {
                                 return documentCommands_.recover(std::move(copy));
                             });
                         }});
        },
        Qt::QueuedConnection);
}

// Posted, so an error box does not open inside the activation event.
void MainController::openStartUpFileLater(const QString& path)
{
    // The outer lambda copies the path, because the caller's string may be gone when the posted
    // call arrives. The inner one can refer to that copy, which lives as long as the outer lambda
    // runs.
    QMetaObject::invokeMethod(
        this, [this, path] { runner_.run(controlCommand({}, [this, &path] { documentCommands_.openFile(path); })); },
        Qt::QueuedConnection);
}

}  // namespace quillon
