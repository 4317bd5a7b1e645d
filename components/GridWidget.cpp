// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/GridWidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QProxyStyle>
#include <algorithm>

#include "components/GridDelegate.h"
#include "components/QtBridge.h"

namespace zembrin {
namespace {

// The application's style with the grid's own line colour. A style sheet could say the same,
// but it puts every cell of every paint through its rule matching, which cost a paint of the
// flow grid more than its text.
class GridLineStyle : public QProxyStyle {
 public:
  explicit GridLineStyle(QColor line) : QProxyStyle(QApplication::style()->name()), line_(line) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_Table_GridLineColor) return static_cast<int>(line_.rgba());
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }

 private:
  QColor line_;
};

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
    : QTableView(parent), model_(new GridModel(this, ColourToQColor(textColour))) {
  setModel(model_);
  setItemDelegate(new GridDelegate(this, *model_));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Cells are selected for copying out; the grid is never edited.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setTextElideMode(Qt::ElideNone);
  setFrameShape(QFrame::NoFrame);
  auto* style = new GridLineStyle(ColourToQColor(lineColour));
  style->setParent(this);  // a widget does not own its style
  setStyle(style);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::black);
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::Text, ColourToQColor(textColour));
  setPalette(colours);
  viewport()->setMouseTracking(true);
}

template <typename Apply>
void GridWidget::ForEachCell(const CellBlock& block, Apply apply) {
  const int firstRow = std::max(block.firstRow, 0);
  const int firstColumn = std::max(block.firstColumn, 0);
  const int lastRow = std::min(block.lastRow, rowCount() - 1);
  const int lastColumn = std::min(block.lastColumn, columnCount() - 1);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) apply(row, column);
  }
}

void GridWidget::SetCellText(int row, int column, const QString& text) {
  model_->SetText(row, column, text);
}

void GridWidget::SetCellFigure(int row, int column, const QString& text, double number) {
  model_->SetFigure(row, column, text, number);
}

void GridWidget::SetCellToolTip(int row, int column, const QString& toolTip) {
  model_->SetToolTip(row, column, toolTip);
}

QString GridWidget::CellText(int row, int column) const {
  return model_->Text(row, column);
}

void GridWidget::SetTextColour(const CellBlock& block, Colour colour) {
  const QColor qcolour = ColourToQColor(colour);
  ForEachCell(block, [&](int row, int column) { model_->SetForeground(row, column, qcolour); });
}

Colour GridWidget::CellTextColour(int row, int column) const {
  return QColorToColour(model_->Foreground(row, column));
}

void GridWidget::SetAlignment(const CellBlock& block, TextAlign alignment) {
  const Qt::Alignment qtAlignment = ToQtAlignment(alignment);
  ForEachCell(block, [&](int row, int column) { model_->SetAlignment(row, column, qtAlignment); });
}

TextAlign GridWidget::CellAlignment(int row, int column) const {
  return FromQtAlignment(static_cast<int>(model_->Alignment(row, column)));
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
  // Qt resizes every section even to the default it already has, and each resize lays the
  // view out and paints it once more, so a query that sets the same widths again would paint
  // its grid twice.
  if (std::max(pixels, 0) == DefaultColumnWidth()) return;
  // Columns set by themselves keep their width.
  horizontalHeader()->setDefaultSectionSize(std::max(pixels, 0));
  for (const auto& [column, width] : ownColumnWidths_) setColumnWidth(column, width);
}

void GridWidget::SetDefaultRowHeight(int pixels) {
  verticalHeader()->setDefaultSectionSize(std::max(pixels, 0));
}

void GridWidget::SetRows(int rows) {
  model_->Resize(rows, columnCount());
}

void GridWidget::SetColumns(int columns) {
  const int count = std::max(columns, 0);
  model_->Resize(rowCount(), count);
  ownColumnWidths_.erase(ownColumnWidths_.lower_bound(count), ownColumnWidths_.end());
}

}  // namespace zembrin
