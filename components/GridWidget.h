// SPDX-License-Identifier: GPL-3.0-or-later
// The grid control: a table of text cells with no headers, row 0 an ordinary row, shown by a
// table view over the grid's own model (components/GridModel.h). Every operation takes any row
// or column: reading outside gives the empty text, writing outside is clipped, because another
// handler may have resized the grid while a query waited for its page.
#pragma once

#include <QTableView>
#include <map>

#include "components/Controls.h"
#include "components/GridModel.h"

namespace zembrin {

struct CellBlock {
  int firstRow, firstColumn, lastRow, lastColumn;
};

class GridWidget : public QTableView {
  Q_OBJECT

 public:
  GridWidget(QWidget* parent, Colour lineColour, Colour textColour);

  void SetCellText(int row, int column, const QString& text);
  // A cell that stands for a number: shown as `text`, sorted by `number`.
  void SetCellFigure(int row, int column, const QString& text, double number);
  void SetCellToolTip(int row, int column, const QString& toolTip);
  QString CellText(int row, int column) const;
  int rowCount() const { return model_->rowCount(); }
  int columnCount() const { return model_->columnCount(); }
  const GridModel& Model() const { return *model_; }
  void SetTextColour(const CellBlock& block, Colour colour);
  Colour CellTextColour(int row, int column) const;
  void SetAlignment(const CellBlock& block, TextAlign alignment);
  TextAlign CellAlignment(int row, int column) const;

  void SetRowHeight(int row, int pixels);
  int RowHeight(int row) const;
  void SetColumnWidth(int column, int pixels);
  int ColumnWidth(int column) const;
  int DefaultColumnWidth() const;
  void SetDefaultColumnWidth(int pixels);
  void SetDefaultRowHeight(int pixels);
  void SetRows(int rows);
  void SetColumns(int columns);

 private:
  template <typename Apply>
  void ForEachCell(const CellBlock& block, Apply apply);

  GridModel* model_;
  std::map<int, int> ownColumnWidths_;  // columns whose width was set by themselves
};

}  // namespace zembrin
