// SPDX-License-Identifier: GPL-3.0-or-later
// A grid model whose cells a test sets one by one: texts, numbers, colours and alignments before
// a grid that no view fills (copying, exporting, painting). The program's grids are filled by
// their views from page values.
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "components/Controls.h"
#include "components/GridModel.h"
#include "components/QtBridge.h"

namespace zembrin::testing {

class GridCells : public GridModel {
 public:
  using GridModel::GridModel;

  // A text alone sorts as text, even where a figure stood.
  void SetText(int row, int column, std::string_view gbk) {
    At(row, column).text = GbkToQString(gbk);
    At(row, column).number.reset();
  }
  void SetFigure(int row, int column, std::string_view gbk, double number) {
    SetText(row, column, gbk);
    At(row, column).number = number;
  }
  void SetLook(int row, int column, Colour colour, Qt::Alignment alignment) {
    At(row, column).colour = ColourToQColor(colour);
    At(row, column).alignment = alignment;
  }

 protected:
  QString DisplayOf(int row, int column) const override { return Find(row, column).text; }
  std::optional<QColor> ForegroundOf(int row, int column) const override {
    return Find(row, column).colour;
  }
  Qt::Alignment AlignmentOf(int row, int column) const override {
    return Find(row, column).alignment;
  }
  std::optional<double> NumberOf(int row, int column) const override {
    return Find(row, column).number;
  }
  void Reshaping(int rows, int columns) override {
    std::erase_if(cells_, [&](const auto& cell) {
      return cell.first.first >= rows || cell.first.second >= columns;
    });
  }

 private:
  struct Cell {
    QString text;
    std::optional<double> number;
    std::optional<QColor> colour;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  };
  Cell& At(int row, int column) { return cells_[{row, column}]; }
  const Cell& Find(int row, int column) const {
    static const Cell kEmpty;
    const auto found = cells_.find({row, column});
    return found == cells_.end() ? kEmpty : found->second;
  }
  std::map<std::pair<int, int>, Cell> cells_;
};

// The grid's cells, set by the test from now on; the grid keeps its size and text colour.
inline GridCells& CellsOf(GridControl& grid) {
  GridModel& current = *grid.Model();
  auto* cells =
      new GridCells(nullptr, current.TextColour(), current.rowCount(), current.columnCount());
  grid.SetModel(cells);
  return *cells;
}

}  // namespace zembrin::testing
