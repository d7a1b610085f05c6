// The panel under the editor.
#include "app/bottom_panel.h"

#include "app/panel_page.h"

#include <QAction>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillon {

namespace {

// Rows of a list the panel shows at first, so the editor keeps the room.
constexpr int kShownRows = 6;

}  // namespace

BottomPanel::BottomPanel(QWidget& editor, QWidget* window) : QWidget(window), editor_(editor)
{
    setObjectName(QStringLiteral("BottomPanel"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("BottomTabs"));
    tabs_->setDocumentMode(true);
    auto* close = new QToolButton(tabs_);
    close->setObjectName(QStringLiteral("BottomPanelClose"));
    close->setText(QStringLiteral("\u00D7"));
    close->setToolTip(QStringLiteral("Hide the panel (Esc)"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &BottomPanel::dismiss);
    tabs_->setCornerWidget(close, Qt::TopRightCorner);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tabs_);

    // Window-wide, so Esc works from the editor; only while the panel shows.
    escape_ = new QAction(this);
    escape_->setObjectName(QStringLiteral("HidePanel"));
    escape_->setShortcut(QKeySequence(Qt::Key_Escape));
    escape_->setShortcutContext(Qt::WindowShortcut);
    escape_->setEnabled(false);
    // An action's shortcut works only through a widget the action is added to; having a parent is
    // not enough.
    window->addAction(escape_);
    connect(escape_, &QAction::triggered, this, &BottomPanel::dismiss);
    // Hidden explicitly, since a child widget left alone would appear together with its window.
    hide();
}

// The page keeps its tab from here on; only the tab's visibility changes, driven by the page's own
// signals through bringForward() and drop().
void BottomPanel::addPage(PanelPage* page, const QString& label)
{
    const int index = tabs_->addTab(page, label);
    tabs_->setTabVisible(index, false);
    connect(page, &PanelPage::showRequested, this, [this, page] { bringForward(page); });
    connect(page, &PanelPage::emptied, this, [this, page] { drop(page); });
}

PanelPage* BottomPanel::currentPage() const
{
    // isHidden() reflects this panel's own state, so a page brought forward is returned even
    // before the window itself is on screen.
    return isHidden() ? nullptr : qobject_cast<PanelPage*>(tabs_->currentWidget());
}

QStringList BottomPanel::tabLabels() const
{
    QStringList labels;
    for (int index = 0; index < tabs_->count(); ++index) {
        if (tabs_->isTabVisible(index))
            labels << tabs_->tabText(index);
    }
    return labels;
}

QString BottomPanel::currentTabLabel() const
{
    return tabs_->tabText(tabs_->currentIndex());
}

bool BottomPanel::chooseTab(const QString& label)
{
    for (int index = 0; index < tabs_->count(); ++index) {
        if (tabs_->isTabVisible(index) && tabs_->tabText(index) == label) {
            // The tab widget follows its bar, so the page in front changes too. With equal labels
            // the leftmost shown tab wins.
            tabs_->tabBar()->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

void BottomPanel::bringForward(PanelPage* page)
{
    const int index = tabs_->indexOf(page);
    tabs_->setTabVisible(index, true);
    tabs_->setCurrentIndex(index);
    show();
}

// With tabs A and B shown and B in front, dropping A leaves B there. If the current tab is not
// visible afterwards, the leftmost visible one takes over, and with none left the panel hides. A
// panel already dismissed stays hidden.
void BottomPanel::drop(PanelPage* page)
{
    tabs_->setTabVisible(tabs_->indexOf(page), false);
    if (tabs_->isTabVisible(tabs_->currentIndex()))
        return;
    for (int index = 0; index < tabs_->count(); ++index) {
        if (tabs_->isTabVisible(index)) {
            tabs_->setCurrentIndex(index);
            return;
        }
    }
    dismiss();
}

void BottomPanel::dismiss()
{
    // Worked out before hide(), since Qt takes focus away from a widget it hides.
    const bool hadFocus = isAncestorOf(QWidget::focusWidget());
    hide();
    if (hadFocus)
        editor_.setFocus(Qt::OtherFocusReason);
}

QSize BottomPanel::sizeHint() const
{
    // With a 30-pixel tab bar and 16-pixel lines this asks for 30 + 9 * 16 + 12 = 186 pixels.
    const int rows = tabs_->tabBar()->sizeHint().height() + (kShownRows + 3) * fontMetrics().height() + 12;
    return {QWidget::sizeHint().width(), rows};
}

// Tied to the events, not to calls of show() and hide(), so the shortcut also goes off when the
// whole window is hidden.
void BottomPanel::showEvent(QShowEvent* event)
{
    escape_->setEnabled(true);
    QWidget::showEvent(event);
}

void BottomPanel::hideEvent(QHideEvent* event)
{
    escape_->setEnabled(false);
    QWidget::hideEvent(event);
}

}  // namespace quillon
