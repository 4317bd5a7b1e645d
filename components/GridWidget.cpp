// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/GridWidget.h"

#include <QHeaderView>
#include <algorithm>

#include "components/QtBridge.h"

namespace zembrin {
namespace {

QString GridStyleSheet(Colour line) {
  return QStringLiteral("QTableView { background-color: black; border: none; gridline-color: %1; }")
      .arg(ColourToQColor(line).name());
}

Qt::Alignment ToQtAlignment(TextAlign alignment) {
  switch (alignment) {
    case TextAlign::kCentre:
      return Qt::AlignCenter;
    case TextAlign::kRight:
      return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::kLeft:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

TextAlign FromQtAlignment(int qtAlignment) {
  const auto horizontal = Qt::Alignment(qtAlignment) & Qt::AlignHorizontal_Mask;
  if (horizontal & Qt::AlignHCenter) return TextAlign::kCentre;
  if (horizontal & Qt::AlignRight) return TextAlign::kRight;
  return TextAlign::kLeft;
}

}  // namespace

GridWidget::GridWidget(QWidget* parent, Colour lineColour, Colour textColour)
    : QTableWidget(parent), textColour_(textColour) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Cells are selected for copying out; the grid is never edited.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setTextElideMode(Qt::ElideNone);
  setFrameShape(QFrame::NoFrame);
  setStyleSheet(GridStyleSheet(lineColour));
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::black);
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::Text, ColourToQColor(textColour));
  setPalette(colours);
  viewport()->setMouseTracking(true);
}

bool GridWidget::Inside(int row, int column) const {
  return row >= 0 && column >= 0 && row < rowCount() && column < columnCount();
}

QTableWidgetItem* GridWidget::ItemForWrite(int row, int column) {
  QTableWidgetItem* cell = item(row, column);
  if (cell == nullptr) {
    cell = new QTableWidgetItem;
    cell->setForeground(ColourToQColor(textColour_));
    cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItem(row, column, cell);
  }
  return cell;
}

template <typename Apply>
void GridWidget::ForEachCell(const CellBlock& block, Apply apply) {
  const int firstRow = std::max(block.firstRow, 0);
  const int firstColumn = std::max(block.firstColumn, 0);
  const int lastRow = std::min(block.lastRow, rowCount() - 1);
  const int lastColumn = std::min(block.lastColumn, columnCount() - 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      apply(*ItemForWrite(row, column));
    }
  }
}

void GridWidget::SetCellText(int row, int column, const QString& text) {
  if (!Inside(row, column)) return;
  ItemForWrite(row, column)->setText(text);
}

QString GridWidget::CellText(int row, int column) const {
  if (!Inside(row, column)) return {};
  const QTableWidgetItem* cell = item(row, column);
  return cell == nullptr ? QString() : cell->text();
}

void GridWidget::SetTextColour(const CellBlock& block, Colour colour) {
  const QColor qcolour = ColourToQColor(colour);
  ForEachCell(block, [&](QTableWidgetItem& cell) { cell.setForeground(qcolour); });
}

Colour GridWidget::CellTextColour(int row, int column) const {
  const QTableWidgetItem* cell = Inside(row, column) ? item(row, column) : nullptr;
  return cell == nullptr ? textColour_ : QColorToColour(cell->foreground().color());
}

void GridWidget::SetAlignment(const CellBlock& block, TextAlign alignment) {
  const Qt::Alignment qtAlignment = ToQtAlignment(alignment);
  ForEachCell(block, [&](QTableWidgetItem& cell) { cell.setTextAlignment(qtAlignment); });
}

TextAlign GridWidget::CellAlignment(int row, int column) const {
  const QTableWidgetItem* cell = Inside(row, column) ? item(row, column) : nullptr;
  return cell == nullptr ? TextAlign::kLeft : FromQtAlignment(cell->textAlignment());
}

void GridWidget::SetRowHeight(int row, int pixels) {
  if (row < 0 || row >= rowCount()) return;
  setRowHeight(row, std::max(pixels, 0));
}

int GridWidget::RowHeight(int row) const {
  return row >= 0 && row < rowCount() ? rowHeight(row) : 0;
}

void GridWidget::SetColumnWidth(int column, int pixels) {
  if (column < 0 || column >= columnCount()) return;
  ownColumnWidths_[column] = std::max(pixels, 0);
  setColumnWidth(column, ownColumnWidths_[column]);
}

int GridWidget::ColumnWidth(int column) const {
  return column >= 0 && column < columnCount() ? columnWidth(column) : 0;
}

int GridWidget::DefaultColumnWidth() const {
  return horizontalHeader()->defaultSectionSize();
}

void GridWidget::SetDefaultColumnWidth(int pixels) {
  // Qt resizes every section to a new default; columns set by themselves keep their width.
  horizontalHeader()->setDefaultSectionSize(std::max(pixels, 0));
  for (const auto& [column, width] : ownColumnWidths_) setColumnWidth(column, width);
}

void GridWidget::SetDefaultRowHeight(int pixels) {
  verticalHeader()->setDefaultSectionSize(std::max(pixels, 0));
}

void GridWidget::SetRows(int rows) {
  setRowCount(std::max(rows, 0));
}

void GridWidget::SetColumns(int columns) {
  const int count = std::max(columns, 0);
  setColumnCount(count);
  ownColumnWidths_.erase(ownColumnWidths_.lower_bound(count), ownColumnWidths_.end());
}

}  // namespace zembrin
