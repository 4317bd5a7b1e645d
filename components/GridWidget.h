// SPDX-License-Identifier: GPL-3.0-or-later
// The grid control: a table view with no headers, row 0 an ordinary row, that keeps the grid's
// geometry (row heights, column widths, line and text colours) and shows whatever model the
// grid's view gives it. Until a view does, the grid is the designed empty table. Every size
// operation takes any row or column: one outside the grid is ignored.
#pragma once

#include <QTableView>
#include <map>

#include "components/Controls.h"
#include "components/GridModel.h"

namespace zembrin {

class GridWidget : public QTableView {
  Q_OBJECT

 public:
  // Empty until its model is sized: the default sizes are best set before there are sections.
  GridWidget(QWidget* parent, Colour lineColour, Colour textColour);

  GridModel& Model() const { return *model_; }
  // The grid takes `model` as its own; the sizes set by row and column stay.
  void SetGridModel(GridModel* model);
  int rowCount() const { return model_->rowCount(); }
  int columnCount() const { return model_->columnCount(); }

  void SetRowHeight(int row, int pixels);
  int RowHeight(int row) const;
  void SetColumnWidth(int column, int pixels);
  int ColumnWidth(int column) const;
  int DefaultColumnWidth() const;
  void SetDefaultColumnWidth(int pixels);
  void SetDefaultRowHeight(int pixels);

 private:
  void ForgetSizesPast(int rows, int columns);
  void ForgetSizesOfRemoved();  // of the rows and columns the model removes from now on

  GridModel* model_;
  std::map<int, int> ownColumnWidths_;  // columns whose width was set by themselves
  std::map<int, int> ownRowHeights_;
};

}  // namespace zembrin
