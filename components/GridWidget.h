// SPDX-License-Identifier: GPL-3.0-or-later
// The grid control: a table of text cells with no headers, row 0 an ordinary row. Every
// operation takes any row or column: reading outside gives the empty text, writing outside is
// clipped, because another handler may have resized the grid while a query waited for its page.
#pragma once

#include <QTableWidget>
#include <map>

#include "components/Controls.h"

namespace zembrin {

struct CellBlock {
  int firstRow, firstColumn, lastRow, lastColumn;
};

class GridWidget : public QTableWidget {
  Q_OBJECT

 public:
  GridWidget(QWidget* parent, Colour lineColour, Colour textColour);

  void SetCellText(int row, int column, const QString& text);
  QString CellText(int row, int column) const;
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
  bool Inside(int row, int column) const;
  QTableWidgetItem* ItemForWrite(int row, int column);
  template <typename Apply>
  void ForEachCell(const CellBlock& block, Apply apply);

  Colour textColour_;
  std::map<int, int> ownColumnWidths_;  // columns whose width was set by themselves
};

}  // namespace zembrin
