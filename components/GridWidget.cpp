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

}  // namespace

GridWidget::GridWidget(QWidget* parent, Colour lineColour, Colour textColour)
    : QTableView(parent), model_(new GridModel(this, ColourToQColor(textColour), 0, 0)) {
  setModel(model_);
  setItemDelegate(new GridDelegate(this));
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
  ForgetSizesOfRemoved();
}

void GridWidget::SetGridModel(GridModel* model) {
  if (model == nullptr || model == model_) return;
  GridModel* old = model_;
  model->setParent(this);
  model_ = model;
  setModel(model_);
  old->deleteLater();
  // A new model gives the headers new sections: the sizes set one by one are set again.
  ForgetSizesPast(model_->rowCount(), model_->columnCount());
  for (const auto& [row, height] : ownRowHeights_) setRowHeight(row, height);
  for (const auto& [column, width] : ownColumnWidths_) setColumnWidth(column, width);
  ForgetSizesOfRemoved();
}

void GridWidget::ForgetSizesOfRemoved() {
  const auto forget = [this] { ForgetSizesPast(rowCount(), columnCount()); };
  connect(model_, &QAbstractItemModel::rowsRemoved, this, forget);
  connect(model_, &QAbstractItemModel::columnsRemoved, this, forget);
}

void GridWidget::ForgetSizesPast(int rows, int columns) {
  ownRowHeights_.erase(ownRowHeights_.lower_bound(rows), ownRowHeights_.end());
  ownColumnWidths_.erase(ownColumnWidths_.lower_bound(columns), ownColumnWidths_.end());
}

void GridWidget::SetRowHeight(int row, int pixels) {
  if (row < 0 || row >= rowCount()) return;
  ownRowHeights_[row] = std::max(pixels, 0);
  setRowHeight(row, ownRowHeights_[row]);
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

}  // namespace zembrin
