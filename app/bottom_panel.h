#pragma once
// The panel under the editor, with a splitter above it: a tab for each page
// that has something to show (the problems list, the XPath results). New
// content brings its tab forward; the panel hides when no tab is left, with
// its close button, and with Esc while it shows; the keyboard then goes back
// to the editor.

#include <QWidget>

class QAction;
class QTabWidget;

namespace quillon {

class PanelPage;

class BottomPanel : public QWidget {
    Q_OBJECT

public:
    // Esc acts in `window`, the one that holds the panel and `editor`.
    BottomPanel(QWidget& editor, QWidget* window);

    // Adds a page as a tab, left out until the page asks to be shown.
    void addPage(PanelPage* page, const QString& label);
    // The page whose tab is in front, or null while the panel is hidden.
    PanelPage* currentPage() const;
    // The labels of the tabs shown, left to right, and of the one in front.
    QStringList tabLabels() const;
    QString currentTabLabel() const;
    // Brings the tab with this label forward, as a click on it does; false
    // when no such tab is shown.
    bool chooseTab(const QString& label);
    // Hides the panel; its pages keep what they hold.
    void dismiss();

    QSize sizeHint() const override;

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void bringForward(PanelPage* page);
    void drop(PanelPage* page);

    QWidget& editor_;
    QTabWidget* tabs_ = nullptr;
    QAction* escape_ = nullptr;
};

}  // namespace quillon
