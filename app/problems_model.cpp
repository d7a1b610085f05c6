// The rows of the problems list.
#include "app/problems_model.h"

#include "editor/model/text_model.h"
#include "text/line_cells.h"

#include <algorithm>

namespace quillon {

// lines_ follows edits in the text and reports back through the listener, which passes the news on
// to the views.
ProblemsModel::ProblemsModel(const TextModel& text, QObject* parent)
    : QAbstractTableModel(parent), text_(text), lines_(text, FollowedLines::WhenEdited::Keep)
{
    lines_.setListener([this] { linesMoved(); });
}

// The parser counts from 1; a place it could not tell (0) is the start.
void ProblemsModel::replace(const ParseProblems& problems)
{
    beginResetModel();
    const std::vector<ParseProblem>& rows = problems.rows();
    std::vector<int> lines;
    lines.reserve(rows.size());
    columns_.clear();
    columns_.reserve(rows.size());
    messages_.clear();
    messages_.reserve(rows.size());
    for (const ParseProblem& problem : rows) {
        lines.push_back(std::max(problem.line - 1, 0));
        columns_.push_back(std::max(problem.column - 1, 0));
        messages_.push_back(problem.message);
    }
    more_ = problems.more();
    // The flag keeps linesMoved() quiet while the lines are swapped, since endResetModel() already
    // makes the views read everything again.
    replacing_ = true;
    lines_.setLines(std::move(lines));
    replacing_ = false;
    endResetModel();
}

// The line is the followed one, the column the one stored by replace(). The row is not checked, so
// it must be from 0 to rowCount() - 1.
TextPos ProblemsModel::placeOf(int row) const
{
    const auto at = static_cast<std::size_t>(row);
    return {lines_.lines()[at], columns_[at]};
}

int ProblemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(messages_.size());
}

int ProblemsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The column as the status line shows it once the caret stands there: from
// 1, a tab reaching to its stop. Worked out for the rows the view paints.
int ProblemsModel::shownColumn(int row) const
{
    const TextPos place = placeOf(row);
    // The text may have become shorter since the list was made; with no line to measure, the
    // stored column is shown, counted from 1.
    if (place.line >= text_.lineCount())
        return place.column + 1;
    const TextPos at = text_.positionOfCharacterColumn(place.line, place.column);
    const auto byte = static_cast<std::size_t>(std::min(at.column, text_.lineLength(place.line)));
    return tabbedColumnOfByte(text_.charSet(), text_.line(place.line), byte) + 1;
}

QVariant ProblemsModel::data(const QModelIndex& index, int role) const
{
    // This check is what allows placeOf() and messageOf() to index their vectors unchecked.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() != MessageColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // The tooltip gives the same value as the cell, so a message cut off by the column's width can
    // be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case LineColumn:
        return placeOf(index.row()).line + 1;
    case ColumnColumn:
        return shownColumn(index.row());
    case MessageColumn:
        return QString::fromStdString(messageOf(index.row()));
    default:
        return {};
    }
}

QVariant ProblemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case LineColumn:
        return QStringLiteral("Line");
    case ColumnColumn:
        return QStringLiteral("Column");
    case MessageColumn:
        return QStringLiteral("Message");
    default:
        return {};
    }
}

// An edit above moved some rows' lines: the line numbers shown change.
void ProblemsModel::linesMoved()
{
    // The column cells are included because shownColumn() depends on the line's text. An empty
    // list is skipped, as its last row would be -1.
    if (!replacing_ && !isEmpty())
        emit dataChanged(index(0, LineColumn), index(rowCount() - 1, ColumnColumn), {Qt::DisplayRole});
}

}  // namespace quillon
