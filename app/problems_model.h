#pragma once
// The rows of the problems list: line, column and message of each error
// Validate found. A table model over a vector, so the view makes widgets for
// none of its rows; each row's line follows the edits above it.

#include "editor/model/followed_lines.h"
#include "editor/model/text_position.h"
#include "xmldoc/parse_problems.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <string>
#include <vector>

namespace quillon {

class TextModel;

class ProblemsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { LineColumn, ColumnColumn, MessageColumn, ColumnCount };

    explicit ProblemsModel(const TextModel& text, QObject* parent = nullptr);

    // Replaces every row; an empty list empties the model.
    void replace(const ParseProblems& problems);
    bool isEmpty() const { return messages_.empty(); }
    // The errors found past the list's limit.
    std::size_t more() const { return more_; }

    // Where a row's problem stands now: the line from 0, and the column from
    // 0 in characters as the parser gave it.
    TextPos placeOf(int row) const;
    const std::string& messageOf(int row) const { return messages_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int shownColumn(int row) const;
    void linesMoved();

    const TextModel& text_;
    FollowedLines lines_;
    std::vector<int> columns_;
    std::vector<std::string> messages_;
    std::size_t more_ = 0;
    bool replacing_ = false;  // the reset tells the views itself
};

}  // namespace quillon
