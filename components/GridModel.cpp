// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/GridModel.h"

#include <QBrush>
#include <algorithm>

namespace zembrin {

// Negative counts become 0, so rows_ and columns_ are never negative.
GridModel::GridModel(QObject* parent, QColor textColour, int rows, int columns)
    : QAbstractTableModel(parent),
      textColour_(textColour),
      rows_(std::max(rows, 0)),
      columns_(std::max(columns, 0)) {}

// A flat table: an item has no children.
int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

bool GridModel::Inside(int row, int column) const {
  return row >= 0 && column >= 0 && row < rows_ && column < columns_;
}

// An index outside the current counts answers an empty QVariant for every role, so the virtual
// hooks are only ever asked about cells inside the table.
QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !Inside(index.row(), index.column())) return {};
  const int row = index.row();
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return DisplayOf(row, column);
    case Qt::ForegroundRole:
      return QBrush(Foreground(row, column));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(AlignmentOf(row, column));
    case Qt::ToolTipRole: {
      const QString tip = ToolTipOf(row, column);
      return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    // A cell with no number sorts by its displayed text instead.
    case kSortRole: {
      const std::optional<double> number = NumberOf(row, column);
      return number ? QVariant(*number) : QVariant(DisplayOf(row, column));
    }
    default:
      return {};
  }
}

// Each public reader checks Inside before asking the hook, and answers the base's look for a cell
// outside.
QString GridModel::TextAt(int row, int column) const {
  return Inside(row, column) ? DisplayOf(row, column) : QString();
}

QColor GridModel::Foreground(int row, int column) const {
  // A hook that gives no colour falls back to the grid's text colour.
  return Inside(row, column) ? ForegroundOf(row, column).value_or(textColour_) : textColour_;
}

Qt::Alignment GridModel::Alignment(int row, int column) const {
  return Inside(row, column) ? AlignmentOf(row, column) : (Qt::AlignLeft | Qt::AlignVCenter);
}

QString GridModel::ToolTip(int row, int column) const {
  return Inside(row, column) ? ToolTipOf(row, column) : QString();
}

std::optional<double> GridModel::Number(int row, int column) const {
  return Inside(row, column) ? NumberOf(row, column) : std::nullopt;
}

// The base hooks describe the designed empty grid; a model overrides the ones it shows.
QString GridModel::DisplayOf(int, int) const {
  return {};
}

std::optional<QColor> GridModel::ForegroundOf(int, int) const {
  return std::nullopt;
}

Qt::Alignment GridModel::AlignmentOf(int, int) const {
  return Qt::AlignLeft | Qt::AlignVCenter;
}

QString GridModel::ToolTipOf(int, int) const {
  return {};
}

std::optional<double> GridModel::NumberOf(int, int) const {
  return std::nullopt;
}

void GridModel::Reshaping(int, int) {}

// A cell's number is not part of its look, so TellChanges compares only text, tooltip, colour and
// alignment.
GridModel::CellLook GridModel::LookAt(int row, int column) const {
  return {DisplayOf(row, column), ToolTipOf(row, column),
          ForegroundOf(row, column).value_or(textColour_).rgba(), AlignmentOf(row, column)};
}

std::vector<GridModel::CellLook> GridModel::Looks() const {
  std::vector<CellLook> looks;
  looks.reserve(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_));
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) looks.push_back(LookAt(row, column));
  }
  return looks;
}

// Walks the cells in the same row-after-row order as Looks, so before[at] is cell (row, column):
// in a table of 3 columns, cell (1,0) is at 3. A cell past the end of `before` is always reported.
void GridModel::TellChanges(const std::vector<CellLook>& before) {
  std::size_t at = 0;
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column, ++at) {
      if (at < before.size() && before[at] == LookAt(row, column)) continue;
      const QModelIndex cell = index(row, column);
      // A signal per changed cell, not one range, so only the cells that differ are repainted.
      Q_EMIT dataChanged(cell, cell);
    }
  }
}

// Columns are changed before rows, so Reshaping is called first with the old row count and the new
// column count, then with both new. From 10×5 to 3×8: columns 5–7 are inserted with Reshaping(10,
// 8), then rows 3–9 are removed with Reshaping(3, 8).
void GridModel::Resize(int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  // Each step reshapes inside its begin/end pair, so that a view never reads a table whose
  // counts and cells disagree.
  if (columns != columns_) {
    if (columns < columns_) {
      beginRemoveColumns({}, columns, columns_ - 1);
    } else {
      beginInsertColumns({}, columns_, columns - 1);
    }
    Reshaping(rows_, columns);
    // Taken before columns_ is overwritten, since the matching end call depends on the old count.
    const bool fewer = columns < columns_;
    columns_ = columns;
    if (fewer) {
      endRemoveColumns();
    } else {
      endInsertColumns();
    }
  }
  if (rows != rows_) {
    if (rows < rows_) {
      beginRemoveRows({}, rows, rows_ - 1);
    } else {
      beginInsertRows({}, rows_, rows - 1);
    }
    Reshaping(rows, columns_);
    // Taken before rows_ is overwritten, as for the columns.
    const bool fewer = rows < rows_;
    rows_ = rows;
    if (fewer) {
      endRemoveRows();
    } else {
      endInsertRows();
    }
  }
}

}  // namespace zembrin
