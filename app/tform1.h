#pragma once
// TForm1: the main window. It owns the editor, which shows the document's
// text, the XML document object and the command table's menu items and tool
// buttons, and shows the document's state in its caption and status line. The handlers
// behind the commands are MainController's, built once all windows exist.

#include "app/document.h"
#include "xmldoc/xml_document.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace quillon {

class BottomPanel;
class CaretPositionLabel;
class ClickableLabel;
class FileChangedBar;
struct CommandRow;
class Platform;
class ProblemsPanel;
class TAdvMemo;
class WorkProgressBar;
class XPathResultsPanel;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The document outlives the window.
    TForm1(Platform& platform, Document& document);
    ~TForm1() override;

    // --- Document state ---------------------------------------------------------
    // The current file, unsaved changes, caption and status text; the
    // window shows them whenever they change.
    Document& document() { return document_; }
    const DocumentState& documentState() const { return document_.state(); }
    DocumentState& documentState() { return document_.state(); }
    // The caption as the user reads it in the title bar.
    QString caption() const;
    QString statusText() const;
    // The status line's "Ln L, Col C" for the caret.
    QString caretPositionText() const;

    // --- Components ---------------------------------------------------------------
    TAdvMemo* AdvMemo1() const { return advMemo1_; }
    BottomPanel* bottomPanel() const { return bottomPanel_; }        // under the editor, a tab a page
    ProblemsPanel* problemsPanel() const { return problemsPanel_; }  // a tab of the bottom panel
    TXMLDocument& XMLDoc1() { return xmlDoc1_; }
    QMenuBar* ToolBar2() const { return toolBar2_; }                    // the menu strip
    QToolBar* ToolBar1() const { return toolBar1_; }                    // the command tool bar
    ClickableLabel* Label2() const { return label2_; }                  // the web link in the status line
    FileChangedBar* fileChangedBar() const { return fileChangedBar_; }  // above the editor
    XPathResultsPanel* xpathResults() const { return xpathResults_; }   // a tab of the bottom panel
    WorkProgressBar* workProgress() const { return workProgress_; }     // in the status line

    // A menu item or tool button by its name ("Open1", "ToolButton6").
    QAction* action(const QString& name) const;
    // Clicks a menu item or tool button, as the forwarding handlers do.
    void click(const QString& name);

    Platform& platform() { return platform_; }
    // The first activation has put the template in.
    bool activatedOnce() const { return activatedOnce_; }

    // --- The window's own handlers -------------------------------------------------
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void AdvMemo1Change();

    // Answers the system's shutdown or log-off query; false refuses it.
    bool sessionMayEnd() { return FormCloseQuery(); }

signals:
    // After the first activation's New.
    void firstActivated();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showDocumentState();
    void buildLayout();
    void placeOnScreen();
    QWidget* buildMenuStrip();
    QWidget* buildToolStrip();
    QWidget* buildBanner();
    QWidget* buildStatusLine();
    void addCommand(QAction* entry, const CommandRow& row);

    Platform& platform_;
    Document& document_;
    TAdvMemo* advMemo1_ = nullptr;
    FileChangedBar* fileChangedBar_ = nullptr;
    BottomPanel* bottomPanel_ = nullptr;
    ProblemsPanel* problemsPanel_ = nullptr;
    XPathResultsPanel* xpathResults_ = nullptr;
    TXMLDocument xmlDoc1_;
    QLabel* label4_ = nullptr;                     // status text
    ClickableLabel* label2_ = nullptr;             // web link in the status line
    CaretPositionLabel* caretPosition_ = nullptr;  // between the status text and the link
    WorkProgressBar* workProgress_ = nullptr;      // right of the status text
    QLabel* label5_ = nullptr;                     // banner
    QMenuBar* toolBar2_ = nullptr;
    QToolBar* toolBar1_ = nullptr;
    QHash<QString, QAction*> actions_;
    bool activatedOnce_ = false;
    bool placedWithFrame_ = false;  // the first show fits the frame on the screen too
};

}  // namespace quillon
