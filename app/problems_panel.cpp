// The problems panel under the editor.
#include "app/problems_panel.h"

#include "editor/view/tadv_memo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quillon {

namespace {

constexpr int kShownRows = 6;

}  // namespace

ProblemsPanel::ProblemsPanel(TAdvMemo& editor, QWidget* window)
    : QWidget(window), editor_(editor), model_(editor.model(), this)
{
    setObjectName(QStringLiteral("Problems"));
    title_ = new QLabel(this);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("ProblemsClose"));
    close->setText(QStringLiteral("\u00D7"));
    close->setToolTip(QStringLiteral("Hide the problems (Esc)"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &ProblemsPanel::dismiss);

    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("ProblemsList"));
    view_->setModel(&model_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->header()->setStretchLastSection(true);
    view_->header()->setSectionResizeMode(QHeaderView::Interactive);
    view_->setColumnWidth(ProblemsModel::LineColumn, 60);
    view_->setColumnWidth(ProblemsModel::ColumnColumn, 60);
    view_->installEventFilter(this);
    connect(view_, &QTreeView::clicked, this, [this](const QModelIndex& index) { emit rowChosen(index.row()); });

    auto* head = new QHBoxLayout;
    head->setContentsMargins(4, 0, 0, 0);
    head->addWidget(title_, 1);
    head->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(head);
    column->addWidget(view_);
    view_->setFixedHeight(view_->header()->sizeHint().height() + kShownRows * view_->fontMetrics().height() + 8);

    connect(addWindowKey(window, QStringLiteral("NextProblem"), QKeySequence(Qt::Key_F8)), &QAction::triggered, this,
            [this] { emit stepRequested(1); });
    connect(addWindowKey(window, QStringLiteral("PreviousProblem"), QKeySequence(Qt::SHIFT | Qt::Key_F8)),
            &QAction::triggered, this, [this] { emit stepRequested(-1); });
    escape_ = addWindowKey(window, QStringLiteral("HideProblems"), QKeySequence(Qt::Key_Escape));
    escape_->setEnabled(false);
    connect(escape_, &QAction::triggered, this, &ProblemsPanel::dismiss);
    hide();
}

// Window-wide, so the keys work from the editor; Esc only while the panel shows.
QAction* ProblemsPanel::addWindowKey(QWidget* window, const QString& name, const QKeySequence& key)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

void ProblemsPanel::replace(const ParseProblems& problems)
{
    model_.replace(problems);
    title_->setText(title());
    if (model_.isEmpty()) {
        dismiss();
        return;
    }
    view_->setCurrentIndex(model_.index(0, 0));
    view_->scrollToTop();
    show();
}

QString ProblemsPanel::title() const
{
    const int count = model_.rowCount();
    QString text = count == 1 ? QStringLiteral("1 problem") : QStringLiteral("%1 problems").arg(count);
    if (model_.more() > 0)
        text += QStringLiteral(", and %1 more").arg(model_.more());
    return text;
}

int ProblemsPanel::currentRow() const
{
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ProblemsPanel::goTo(int row)
{
    if (row < 0 || row >= model_.rowCount())
        return;
    show();
    const QModelIndex index = model_.index(row, 0);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
    const TextPos place = model_.placeOf(row);
    editor_.showErrorPlace(place.line, place.column);
}

int ProblemsPanel::rowAfterCurrent(int step) const
{
    const int count = model_.rowCount();
    if (count == 0)
        return -1;
    const int current = currentRow();
    if (current < 0)
        return step > 0 ? 0 : count - 1;
    return ((current + step) % count + count) % count;
}

bool ProblemsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && view_->currentIndex().isValid()) {
            emit rowChosen(view_->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProblemsPanel::showEvent(QShowEvent* event)
{
    escape_->setEnabled(true);
    QWidget::showEvent(event);
}

void ProblemsPanel::hideEvent(QHideEvent* event)
{
    escape_->setEnabled(false);
    QWidget::hideEvent(event);
}

// The keyboard goes back to the editor when it was in the list.
void ProblemsPanel::dismiss()
{
    const bool hadFocus = isAncestorOf(QWidget::focusWidget());
    hide();
    if (hadFocus)
        editor_.setFocus(Qt::OtherFocusReason);
}

}  // namespace quillon
