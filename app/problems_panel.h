#pragma once
// The problems tab of the panel under the editor: every error the last
// Validate found, one row each (line, column, message). A click or Enter on a
// row, or F8 and Shift+F8 from anywhere in the window, take the caret to a
// problem; the tab is left out while the list is empty.

#include "app/panel_page.h"
#include "app/problems_model.h"

class QAction;
class QLabel;
class QTreeView;

namespace quillon {

class TAdvMemo;

class ProblemsPanel : public PanelPage {
    Q_OBJECT

public:
    // The keys act in `window`, the one that holds the panel and the editor.
    ProblemsPanel(TAdvMemo& editor, QWidget* window);

    // A new list: shown from its first row, which is where the error box
    // already took the caret; an empty one hides the panel.
    void replace(const ParseProblems& problems);
    void clear() { replace(ParseProblems()); }

    const ProblemsModel& rows() const { return model_; }
    // The list itself, for what a user does in it.
    QTreeView* view() const { return view_; }
    // The row the last move went to, or -1.
    int currentRow() const;
    QString title() const;

    // Takes the caret to a row's problem, marks its line and makes it the
    // current row, bringing the tab forward again.
    void goTo(int row);
    // The row after (step 1) or before (step -1) the current one, round the
    // end of the list; -1 when it is empty.
    int rowAfterCurrent(int step) const;

signals:
    // A click or Enter on a row: the command runner takes it from here.
    void rowChosen(int row);
    // F8 (1) or Shift+F8 (-1).
    void stepRequested(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addWindowKey(QWidget* window, const QString& name, const QKeySequence& key);

    TAdvMemo& editor_;
    ProblemsModel model_;
    QLabel* title_ = nullptr;
    QTreeView* view_ = nullptr;
};

}  // namespace quillon
