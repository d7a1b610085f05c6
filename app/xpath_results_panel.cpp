// The XPath results tab of the panel under the editor.
#include "app/xpath_results_panel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

namespace quillon {

// Sets a title above a list that shows the panel's own model. showResult() fills the model, then
// the title and the column widths, and last asks for the tab to be shown. A click, an activation
// and choose() all end in chosen(), which emits nodeChosen() for node rows and ignores the others.
XPathResultsPanel::XPathResultsPanel(QWidget* parent) : PanelPage(parent), model_(this)
{
    setObjectName(QStringLiteral("XPathResults"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 0, 0);
    column->setSpacing(2);
    title_ = new QLabel(this);
    list_ = new QTreeView(this);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);  // a long list is laid out without measuring each row
    list_->setAllColumnsShowFocus(true);
    list_->setModel(&model_);
    list_->header()->setStretchLastSection(true);
    column->addWidget(title_);
    column->addWidget(list_, 1);
    connect(list_, &QTreeView::clicked, this, &XPathResultsPanel::chosen);
    connect(list_, &QTreeView::activated, this, &XPathResultsPanel::chosen);
}

void XPathResultsPanel::showResult(const QString& expression, XPathResult result)
{
    // Counted before the move below, after which result can't be relied on.
    const std::size_t count = result.kind == XPathResult::Kind::nodes ? result.count() : 1;
    model_.setResult(std::move(result));
    // The expression is filled in last, so a "%1" typed in it stays as it is.
    title_->setText(QStringLiteral("XPath results (%1): %2").arg(count).arg(expression));
    list_->resizeColumnToContents(0);
    list_->resizeColumnToContents(1);
    list_->setColumnWidth(2, 260);
    emit showRequested();
}

QString XPathResultsPanel::title() const
{
    return title_->text();
}

void XPathResultsPanel::choose(int row)
{
    // A row out of range gives an invalid index, which chosen() ignores.
    chosen(model_.index(row, 0));
}

void XPathResultsPanel::chosen(const QModelIndex& index)
{
    // The signal passes a reference into the model, valid only until the next showResult().
    if (const XPathRow* row = model_.nodeRow(index.row()))
        emit nodeChosen(*row);
}

}  // namespace quillon
