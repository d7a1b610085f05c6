#pragma once
// TForm1: the main window. It owns the editor, the XML document object, the
// document state and the command table; its named handlers are short and
// hand the work to the command classes. It shows the document state in its
// caption and status line.

#include "app/command_context.h"
#include "app/document_state.h"
#include "xmldoc/xml_document.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace quillon {

class AddNodeCommands;
class ClickableLabel;
struct CommandRow;
struct ColourScheme;
class DocumentCommands;
class EditCommands;
class Platform;
class ProgramWindows;
class SearchPrintCommands;
class TAdvMemo;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1(Platform& platform, ProgramWindows& windows);
    ~TForm1() override;

    // --- Document state ---------------------------------------------------------
    // The current file, unsaved changes, caption and status text; the
    // window shows them whenever they change.
    const DocumentState& documentState() const { return state_; }
    DocumentState& documentState() { return state_; }
    // The caption as the user reads it in the title bar.
    QString caption() const;
    QString statusText() const;

    // --- Components ---------------------------------------------------------------
    TAdvMemo* AdvMemo1() const { return advMemo1_; }
    TXMLDocument& XMLDoc1() { return xmlDoc1_; }
    QMenuBar* ToolBar2() const { return toolBar2_; }  // the menu strip
    QToolBar* ToolBar1() const { return toolBar1_; }  // the command tool bar

    // A menu item or tool button by its name ("Open1", "ToolButton6").
    QAction* action(const QString& name) const;
    // Clicks a menu item or tool button, as the forwarding handlers do.
    void click(const QString& name);

    Platform& platform() { return platform_; }
    ProgramWindows& windows() { return windows_; }
    // Connects the other windows' buttons once they all exist.
    void windowsCreated();
    // A file named on the command line: opened with the Open command's steps
    // just after the first activation has put the template in, so the file
    // is what the user sees; at once when that activation has been.
    void openAfterStartUp(const QString& path);

    // --- Handlers: the command table (command_table.cpp) binds them -------------
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void AdvMemo1Change();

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
    void WordWrap1Click();
    void ColourschemeTwilight1Click();
    void ColourschemeClassic1Click();
    void DocConfiguration1Click();
    void About1Click();

    void ToolButton1Click();
    void ToolButton14Click();
    void ToolButton6Click();
    void ToolButton13Click();
    void ToolButton2Click();

    // Runs a command: a failure goes to the error box, running out of memory
    // says in words what the control's command could not do.
    void runCommand(const std::function<void()>& command, const QString& controlName = {});

    void ToolButton9Click();
    void ToolButton18Click();
    void ToolButton16Click();
    void ToolButton11Click();
    void ToolButton12Click();
    void ToolButton8Click();
    void ToolButton3Click();
    void ToolButton5Click();
    void Label2Click();

    // Answers the system's shutdown or log-off query; false refuses it.
    bool sessionMayEnd() { return FormCloseQuery(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showDocumentState();
    CommandContext commandContext();
    void buildLayout();
    void placeOnScreen();
    QWidget* buildMenuStrip();
    QWidget* buildToolStrip();
    QWidget* buildBanner();
    QWidget* buildStatusLine();
    void addCommand(QAction* entry, const CommandRow& row);
    void wireCommands();
    // Runs a command; a failure ends it and is shown in the error box.
    void reportFailure(const QString& message);
    QString parseErrorMessage(const EDOMParseError& error) const;
    void applyScheme(const ColourScheme& scheme);

    Platform& platform_;
    ProgramWindows& windows_;
    DocumentState state_;
    TAdvMemo* advMemo1_ = nullptr;
    TXMLDocument xmlDoc1_;
    QLabel* label4_ = nullptr;          // status text
    ClickableLabel* label2_ = nullptr;  // web link in the status line
    QLabel* label5_ = nullptr;          // banner
    QMenuBar* toolBar2_ = nullptr;
    QToolBar* toolBar1_ = nullptr;
    std::unique_ptr<DocumentCommands> documentCommands_;
    std::unique_ptr<EditCommands> editCommands_;
    std::unique_ptr<SearchPrintCommands> searchPrintCommands_;
    std::unique_ptr<AddNodeCommands> addNodeCommands_;
    QHash<QString, QAction*> actions_;
    bool activatedOnce_ = false;
    bool placedWithFrame_ = false;  // the first show fits the frame on the screen too
    std::optional<QString> startUpFile_;
};

}  // namespace quillon
