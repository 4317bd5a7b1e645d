// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/GridModel.h"

#include <QBrush>
#include <algorithm>

namespace zembrin {

GridModel::GridModel(QObject* parent, QColor textColour)
    : QAbstractTableModel(parent), textColour_(textColour) {}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

bool GridModel::Inside(int row, int column) const {
  return row >= 0 && column >= 0 && row < rows_ && column < columns_;
}

GridModel::Cell& GridModel::At(int row, int column) {
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

const GridModel::Cell& GridModel::At(int row, int column) const {
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !Inside(index.row(), index.column())) return {};
  const Cell& cell = At(index.row(), index.column());
  switch (role) {
    case Qt::DisplayRole:
      return cell.text;
    case Qt::ForegroundRole:
      return QBrush(cell.foreground.value_or(textColour_));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(cell.alignment);
    case Qt::ToolTipRole:
      return cell.toolTip.isEmpty() ? QVariant() : QVariant(cell.toolTip);
    case kSortRole:
      return cell.number ? QVariant(*cell.number) : QVariant(cell.text);
    default:
      return {};
  }
}

void GridModel::Changed(int row, int column, int role) {
  const QModelIndex at = index(row, column);
  Q_EMIT dataChanged(at, at, {role});
}

void GridModel::SetText(int row, int column, const QString& text) {
  if (!Inside(row, column)) return;
  Cell& cell = At(row, column);
  cell.number.reset();
  if (cell.text == text) return;
  cell.text = text;
  Changed(row, column, Qt::DisplayRole);
}

void GridModel::SetFigure(int row, int column, const QString& text, double number) {
  if (!Inside(row, column)) return;
  At(row, column).number = number;
  const bool same = At(row, column).text == text;
  At(row, column).text = text;
  if (!same) Changed(row, column, Qt::DisplayRole);
}

void GridModel::SetToolTip(int row, int column, const QString& toolTip) {
  if (!Inside(row, column) || At(row, column).toolTip == toolTip) return;
  At(row, column).toolTip = toolTip;
  Changed(row, column, Qt::ToolTipRole);
}

void GridModel::SetForeground(int row, int column, const QColor& colour) {
  if (!Inside(row, column)) return;
  Cell& cell = At(row, column);
  if (cell.foreground == colour) return;
  cell.foreground = colour;
  Changed(row, column, Qt::ForegroundRole);
}

void GridModel::SetAlignment(int row, int column, Qt::Alignment alignment) {
  if (!Inside(row, column)) return;
  Cell& cell = At(row, column);
  if (cell.alignment == alignment) return;
  cell.alignment = alignment;
  Changed(row, column, Qt::TextAlignmentRole);
}

QString GridModel::Text(int row, int column) const {
  return Inside(row, column) ? At(row, column).text : QString();
}

QColor GridModel::Foreground(int row, int column) const {
  return Inside(row, column) ? At(row, column).foreground.value_or(textColour_) : textColour_;
}

Qt::Alignment GridModel::Alignment(int row, int column) const {
  return Inside(row, column) ? At(row, column).alignment : (Qt::AlignLeft | Qt::AlignVCenter);
}

std::optional<double> GridModel::Number(int row, int column) const {
  return Inside(row, column) ? At(row, column).number : std::nullopt;
}

std::vector<GridModel::Cell> GridModel::Relaid(int rows, int columns) {
  // Cells keep their place: a row or column that stays keeps what it shows.
  std::vector<Cell> relaid(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  for (int row = 0; row < std::min(rows, rows_); ++row) {
    for (int column = 0; column < std::min(columns, columns_); ++column) {
      relaid[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
             static_cast<std::size_t>(column)] = std::move(At(row, column));
    }
  }
  return relaid;
}

void GridModel::Resize(int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  // The cells are laid out anew inside each begin/end pair, so that a view never reads a
  // table whose counts and cells disagree.
  if (columns < columns_) {
    beginRemoveColumns({}, columns, columns_ - 1);
    cells_ = Relaid(rows_, columns);
    columns_ = columns;
    endRemoveColumns();
  } else if (columns > columns_) {
    beginInsertColumns({}, columns_, columns - 1);
    cells_ = Relaid(rows_, columns);
    columns_ = columns;
    endInsertColumns();
  }
  if (rows < rows_) {
    beginRemoveRows({}, rows, rows_ - 1);
    cells_ = Relaid(rows, columns_);
    rows_ = rows;
    endRemoveRows();
  } else if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    cells_ = Relaid(rows, columns_);
    rows_ = rows;
    endInsertRows();
  }
}

}  // namespace zembrin
