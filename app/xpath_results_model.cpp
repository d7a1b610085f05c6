// The rows of an XPath result.
#include "app/xpath_results_model.h"

namespace quillon {

namespace {

// Presents one XPathResult as a flat table of four columns. setResult() swaps the whole result,
// and the row count and cell texts are derived from it on demand, so there is no second copy to
// keep in step. A node set gives a row for each node kept and, if some were left out, a closing
// row; any other kind gives a single row. nodeRow() decides whether a row stands for a node, and
// data() relies on its null to recognise the closing row.
QString kindWord(XPathResult::Kind kind)
{
    switch (kind) {
    case XPathResult::Kind::number:
        return QStringLiteral("number");
    case XPathResult::Kind::string:
        return QStringLiteral("string");
    case XPathResult::Kind::boolean:
        return QStringLiteral("boolean");
    case XPathResult::Kind::nodes:
        break;
    }
    return {};
}

}  // namespace

void XPathResultsModel::setResult(XPathResult result)
{
    beginResetModel();
    result_ = std::move(result);
    endResetModel();
}

const XPathRow* XPathResultsModel::nodeRow(int row) const
{
    // The lower bound also refuses -1, the row of an invalid index.
    if (result_.kind != XPathResult::Kind::nodes || row < 0 || row >= static_cast<int>(result_.rows.size()))
        return nullptr;
    return &result_.rows[static_cast<std::size_t>(row)];
}

int XPathResultsModel::rowCount(const QModelIndex& parent) const
{
    // A tree view asks for the children of a row too; 0 keeps the list flat.
    if (parent.isValid())
        return 0;
    if (result_.kind != XPathResult::Kind::nodes)
        return 1;
    // With 500 rows kept and more at 20 this gives 501, and the last row reads "and 20 more".
    return static_cast<int>(result_.rows.size()) + (result_.more > 0 ? 1 : 0);
}

int XPathResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant XPathResultsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    if (result_.kind != XPathResult::Kind::nodes) {
        // A single value has no place in the text, so its kind stands under Path, its value under
        // Text, and the first two columns stay empty.
        if (index.column() == 2)
            return kindWord(result_.kind);
        return index.column() == 3 ? QString::fromStdString(result_.value) : QString();
    }
    const XPathRow* row = nodeRow(index.row());
    if (!row)
        return index.column() == 3 ? QStringLiteral("and %1 more").arg(result_.more) : QString();
    switch (index.column()) {
    case 0:
        return row->place.line + 1;
    case 1:
        return row->place.column + 1;
    case 2:
        return QString::fromStdString(row->path);
    default:
        return QString::fromUtf8(row->text.data(), static_cast<qsizetype>(row->text.size()));
    }
}

QVariant XPathResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titles[] = {"Line", "Column", "Path", "Text"};
    return section >= 0 && section < 4 ? QString::fromLatin1(titles[section]) : QVariant();
}

}  // namespace quillon
