#pragma once
// TForm1: the main window. It owns the editor, the XML document object and
// the command table; its named handlers are short and hand the work to the
// command classes. It also keeps the document state: CurrentFile, Modified,
// the caption and the status line.

#include "xmldoc/xml_document.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace quillon {

class AddNodeCommands;
class ClickableLabel;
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
    QString CurrentFile;
    bool Modified = false;
    QString statusText() const;
    void setStatusText(const QString& text);
    // Sets the caption to "Quillon - " followed by CurrentFile.
    void showFileInCaption();
    // The caption as the user reads it in the title bar.
    const QString& caption() const { return caption_; }

    // --- Components ---------------------------------------------------------------
    TAdvMemo* AdvMemo1 = nullptr;
    TXMLDocument XMLDoc1;
    QLabel* Label4 = nullptr;         // status text
    ClickableLabel* Label2 = nullptr; // web link in the status line
    QLabel* Label5 = nullptr;         // banner
    QMenuBar* ToolBar2 = nullptr;     // the menu strip
    QToolBar* ToolBar1 = nullptr;     // the command tool bar

    // A menu item or tool button by its name ("Open1", "ToolButton6").
    QAction* action(const QString& name) const;
    // Clicks a menu item or tool button, as the forwarding handlers do.
    void click(const QString& name);

    Platform& platform() { return platform_; }
    ProgramWindows& windows() { return windows_; }
    // Connects the other windows' buttons once they all exist.
    void windowsCreated();

    // --- Handlers -----------------------------------------------------------------
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void AdvMemo1Change();

    void New1Click();
    void Open1Click();
    void Save1Click();
    void Saveas1Click();
    void Print1Click();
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
    void ViewinIE1Click();
    void ColourschemeTwilight1Click();
    void ColourschemeClassic1Click();
    void FormatTidy1Click();
    void Validate1Click();
    void DocConfiguration1Click();
    void About1Click();

    void ToolButton15Click();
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

    // Answers the system's shutdown or log-off query; false refuses it.
    bool sessionMayEnd() { return FormCloseQuery(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setCaption(const QString& caption);
    void buildLayout();
    QWidget* buildMenuStrip();
    QWidget* buildToolStrip();
    QWidget* buildBanner();
    QWidget* buildStatusLine();
    void wireCommands();
    void bind(const QString& name, void (TForm1::*handler)());
    // Runs a command; a failure ends it and is shown in the error box.
    void runCommand(const std::function<void()>& command);
    void reportFailure(const QString& message);
    QString parseErrorMessage(const EDOMParseError& error) const;
    void applyScheme(const ColourScheme& scheme);

    Platform& platform_;
    ProgramWindows& windows_;
    std::unique_ptr<DocumentCommands> documentCommands_;
    std::unique_ptr<EditCommands> editCommands_;
    std::unique_ptr<SearchPrintCommands> searchPrintCommands_;
    std::unique_ptr<AddNodeCommands> addNodeCommands_;
    QHash<QString, QAction*> actions_;
    bool activatedOnce_ = false;
    QString caption_;
};

}  // namespace quillon
