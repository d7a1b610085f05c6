#pragma once
// The rows of an XPath result for a view: line, column (from 1, as the
// status line counts), path and text of each node, or the one value.

#include "xmldoc/xpath_query.h"

#include <QAbstractTableModel>

namespace quillon {

class XPathResultsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setResult(XPathResult result);
    const XPathResult& result() const { return result_; }
    // The node of a row; null for the value's row and the "and N more" row.
    const XPathRow* nodeRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    XPathResult result_;
};

}  // namespace quillon
