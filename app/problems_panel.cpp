// The problems tab of the panel under the editor.
#include "app/problems_panel.h"

#include "editor/view/tadv_memo.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

namespace quillon {

ProblemsPanel::ProblemsPanel(TAdvMemo& editor, QWidget* window)
    : PanelPage(window), editor_(editor), model_(editor.model(), this)
{
    setObjectName(QStringLiteral("Problems"));
    title_ = new QLabel(this);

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
    // The filter sees key presses before the list does, which lets eventFilter() turn Enter into
    // rowChosen.
    view_->installEventFilter(this);
    connect(view_, &QTreeView::clicked, this, [this](const QModelIndex& index) { emit rowChosen(index.row()); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 0, 0);
    column->setSpacing(2);
    column->addWidget(title_);
    column->addWidget(view_, 1);

    connect(addWindowKey(window, QStringLiteral("NextProblem"), QKeySequence(Qt::Key_F8)), &QAction::triggered, this,
            [this] { emit stepRequested(1); });
    connect(addWindowKey(window, QStringLiteral("PreviousProblem"), QKeySequence(Qt::SHIFT | Qt::Key_F8)),
            &QAction::triggered, this, [this] { emit stepRequested(-1); });
}

// Window-wide, so the keys work from the editor.
QAction* ProblemsPanel::addWindowKey(QWidget* window, const QString& name, const QKeySequence& key)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    // A window shortcut works through the widget the action is added to, so it is added to the
    // window. The panel stays its owner, since addAction() does not take it over.
    window->addAction(action);
    return action;
}

void ProblemsPanel::replace(const ParseProblems& problems)
{
    model_.replace(problems);
    // The title counts the model's rows, so it is set after the model has the new list.
    title_->setText(title());
    if (model_.isEmpty()) {
        emit emptied();
        return;
    }
    // Making the first row current emits no click, so the caret is not moved from here. The next
    // F8 step then counts from row 0.
    view_->setCurrentIndex(model_.index(0, 0));
    view_->scrollToTop();
    emit showRequested();
}

// One row gives "1 problem"; 100 rows with 25 past the limit give "100 problems, and 25 more".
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
    // Rows out of range are ignored, including the -1 that rowAfterCurrent() gives for an empty
    // list.
    if (row < 0 || row >= model_.rowCount())
        return;
    emit showRequested();
    const QModelIndex index = model_.index(row, 0);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
    // The place is asked for at the time of the move, so it takes in edits made since the list was
    // filled.
    const TextPos place = model_.placeOf(row);
    editor_.showErrorPlace(place.line, place.column);
}

int ProblemsPanel::rowAfterCurrent(int step) const
{
    const int count = model_.rowCount();
    if (count == 0)
        return -1;
    const int current = currentRow();
    // With no current row, a step forward starts at the first row and a step back at the last.
    if (current < 0)
        return step > 0 ? 0 : count - 1;
    // The count is added because % keeps the sign in C++. With 5 rows, a step on from row 4 gives
    // 5 % 5 = 0, and a step back from row 0 gives -1, then 4.
    return ((current + step) % count + count) % count;
}

bool ProblemsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both the main Enter key and the keypad's count. Returning true ends the key press here;
        // other events go on to the base class.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && view_->currentIndex().isValid()) {
            emit rowChosen(view_->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillon
