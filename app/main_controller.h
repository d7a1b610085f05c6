#pragma once
// MainController: the main window's commands, built once all five windows
// exist. It holds the named handlers that the command table binds to the
// menu items and tool buttons, and it wires every other route to a command
// (context menu, dialog buttons, links, dropped files, the command line)
// through the one command runner.

#include "app/add_node_commands.h"
#include "app/background_work.h"
#include "app/command_runner.h"
#include "app/disk_watch.h"
#include "app/document_commands.h"
#include "app/edit_commands.h"
#include "app/recent_files_menu.h"
#include "app/recovery_keeper.h"
#include "app/search_print_commands.h"
#include "app/xpath_commands.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QPoint;

namespace quillon {

struct ColourScheme;
struct CommandRow;
class Platform;
class ProgramWindows;
class TForm1;
class XPathWindow;

class MainController : public QObject {
    Q_OBJECT

public:
    MainController(Platform& platform, ProgramWindows& windows);
    ~MainController() override;

    CommandRunner& runner() { return runner_; }
    BackgroundWork& longWork() { return longWork_; }
    XPathWindow& xpathWindow() { return *xpathWindow_; }

    // A file named on the command line: opened with the Open command's steps
    // just after the first activation has put the template in, so the file
    // is what the user sees; at once when that activation has been.
    void openAfterStartUp(const QString& path);
    // The offer of the recovery copies that ended programs left: once the
    // window is up and its first activation has put the template in (and
    // after a command line's file), from the event loop.
    void offerRecoveryAfterStartUp();
    const RecoveryKeeper& recovery() const { return recovery_; }

    // --- Handlers: the command table (command_table.cpp) binds them -------------
    void New1Click();
    void Saveas1Click();
    void Exit1Click();
    void Undo1Click();
    void Redo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void SelectAll1Click();
    void DeleteLine1Click();
    void FindNext1Click();
    void FindPrevious1Click();
    void WordWrap1Click();
    void ColourschemeTwilight1Click();
    void ColourschemeClassic1Click();
    void DocConfiguration1Click();
    void ValidateAgainst1Click();
    void XPath1Click();
    void CopyXPath1Click();
    void About1Click();

    void ToolButton1Click();
    void ToolButton14Click();
    void ToolButton6Click();
    void ToolButton13Click();
    void ToolButton2Click();
    void ToolButton9Click();
    void ToolButton18Click();
    void ToolButton16Click();
    void ToolButton11Click();
    void ToolButton12Click();
    void ToolButton8Click();
    void ToolButton3Click();
    void ToolButton5Click();
    void Label2Click();

private:
    void wireTable();
    void wireRow(const CommandRow& row);
    void wireWindows();
    void wireEditor();
    void wireDiskWatch();
    void wireRecentFiles();
    void wireXPath();
    void showDiskChange();
    void wireProblems();
    void showContextMenu(const QPoint& globalPos);
    void openStartUpFileLater(const QString& path);
    void offerRecoveryLater();
    void applyScheme(const ColourScheme& scheme);

    Platform& platform_;
    ProgramWindows& windows_;
    TForm1& form_;
    BackgroundWork longWork_;
    CommandRunner runner_;
    DocumentCommands documentCommands_;
    EditCommands editCommands_;
    SearchPrintCommands searchPrintCommands_;
    AddNodeCommands addNodeCommands_;
    XPathWindow* xpathWindow_;
    XPathCommands xpathCommands_;
    RecoveryKeeper recovery_;
    DiskWatch diskWatch_;
    std::unique_ptr<RecentFilesMenu> recentFiles_;
    std::optional<QString> startUpFile_;  // waits for the first activation
    bool recoveryOfferWaits_ = false;
};

}  // namespace quillon
