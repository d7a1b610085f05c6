#pragma once
// The XPath results tab of the panel under the editor: a title with the
// count and one list row per node (or the value). A click or Enter on a
// node's row asks for a jump to it.

#include "app/panel_page.h"
#include "app/xpath_results_model.h"

class QLabel;
class QModelIndex;
class QTreeView;

namespace quillon {

class XPathResultsPanel : public PanelPage {
    Q_OBJECT

public:
    explicit XPathResultsPanel(QWidget* parent);

    // Shows the result of an expression; its tab comes forward with its first row.
    void showResult(const QString& expression, XPathResult result);
    const XPathResultsModel& model() const { return model_; }
    QString title() const;
    QTreeView* list() const { return list_; }
    // Chooses a row, as a click on it does.
    void choose(int row);

signals:
    void nodeChosen(const XPathRow& row);

private:
    void chosen(const QModelIndex& index);

    XPathResultsModel model_;
    QLabel* title_ = nullptr;
    QTreeView* list_ = nullptr;
};

}  // namespace quillon
