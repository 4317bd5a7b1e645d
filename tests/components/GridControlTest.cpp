// SPDX-License-Identifier: GPL-3.0-or-later
// The grid adapter: every operation on blocks and cells that reach beyond the grid, because a
// handler nested in a waiting query may have resized the grid meanwhile.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include "components/GridModel.h"
#include "components/MainForm.h"
#include "components/QtBridge.h"
#include "tests/support/GridCells.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Checks the grid adapter against the grids of a freshly built `MainForm`. Cells are written
// through the `testing::GridCells` model that `testing::CellsOf` attaches to a grid, and read back
// through the grid's own accessors. Out-of-range reads give the defaults and out-of-range writes
// are clipped. Sorting goes through a `QSortFilterProxyModel` keyed on `GridModel::kSortRole`.
// Painting is compared pixel for pixel with what a `QStyledItemDelegate` draws, and accessibility
// goes through the `QAccessible` table interface.
Qt::Alignment QtAlignment(TextAlign alignment) {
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

// Each test gets its own `MainForm`, so sizes, cells and models set in one test never reach
// another; `grid` is declared after `form`, so the reference binds to a member that already
// exists.
class GridTest : public ::testing::Test {
 protected:
  MainForm form;
  GridControl& grid = form.高级表格;  // 12 rows, 10 columns at start
};

// One row per designed grid; reading the last row and last column shows the designed sizes hold up
// to the far edge, not only at index 0.
TEST_F(GridTest, StartsAtTheDesignedSizes) {
  struct Row {
    const char* name;
    GridControl& grid;
    int rowHeight, columnWidth, rows, columns;
    Colour text;
  };
  const Row rows[] = {
      {"flow", form.高级表格, 22, 60, 12, 10, 0x0000FF},
      {"sector", form.高级表格_板块, 22, 60, 12, 10, 0x0000FF},
      {"clinic", form.高级表格_个股门诊, 38, 199, 7, 3, 0x0000FF},
      {"account", form.高级表格_帐号, 33, 30, 8, 20, 0x000000},
      {"net flow", form.高级表格_净流, 46, 60, 5, 10, 0x0000FF},
      {"trade", form.高级表格_交易, 24, 106, 9, 7, 0x808000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.grid.RowCount(), row.rows);
    EXPECT_EQ(row.grid.ColumnCount(), row.columns);
    EXPECT_EQ(row.grid.DefaultColumnWidth(), row.columnWidth);
    // The width is read at `columns - 1`, the last valid index, for example column 2 of the clinic
    // grid, which must be 199.
    EXPECT_EQ(row.grid.ColumnWidth(row.columns - 1), row.columnWidth);
    EXPECT_EQ(row.grid.RowHeight(row.rows - 1), row.rowHeight);
    EXPECT_EQ(row.grid.CellTextColour(0, 0), row.text);
    EXPECT_EQ(row.grid.CellText(0, 0), "");
  }
}

// Each listed cell lies just past a count, below zero or far beyond both; the write must change
// nothing and the reads must give the empty text, no number, the grid's text colour and left
// alignment.
TEST_F(GridTest, ReadingOutsideGivesTheEmptyTextAndWritingOutsideIsClipped) {
  struct Cell {
    const char* name;
    int row, column;
  };
  const Cell outside[] = {{"row count", 12, 0},
                          {"column count", 0, 10},
                          {"negative row", -1, 0},
                          {"negative column", 0, -1},
                          {"far away", 100000, 100000}};
  testing::GridCells& cells = testing::CellsOf(grid);
  for (const Cell& cell : outside) {
    SCOPED_TRACE(cell.name);
    cells.SetFigure(cell.row, cell.column, "x", 1.5);
    EXPECT_EQ(grid.CellText(cell.row, cell.column), "");
    EXPECT_EQ(grid.CellNumber(cell.row, cell.column), std::nullopt);
    // 0x0000FF is the flow grid's own text colour from the designed table, not a value written
    // here.
    EXPECT_EQ(grid.CellTextColour(cell.row, cell.column), 0x0000FFu);
    EXPECT_EQ(grid.CellAlignment(cell.row, cell.column), TextAlign::kLeft);
    // Unchanged counts prove the clipped write neither grew nor shrank the grid.
    EXPECT_EQ(grid.RowCount(), 12);
    EXPECT_EQ(grid.ColumnCount(), 10);
  }
  // (11, 9) is the last cell of a 12 x 10 grid, so the bound is count minus one, not count.
  cells.SetText(11, 9, "last");
  EXPECT_EQ(grid.CellText(11, 9), "last");
}

TEST_F(GridTest, RowZeroIsAnOrdinaryRowAndAFigureKeepsItsTextAndNumber) {
  testing::GridCells& cells = testing::CellsOf(grid);
  cells.SetText(0, 0, Gbk(u8"日期"));
  // The number is compared with the same expression `100 - 37.45`, so any rounding in the double
  // cancels out; only the text "62.55" depends on `NumberToText`.
  cells.SetFigure(0, 1, NumberToText(100 - 37.45), 100 - 37.45);
  cells.SetFigure(0, 3, "-0.25", -0.25);
  EXPECT_EQ(grid.CellText(0, 0), Gbk(u8"日期"));
  EXPECT_EQ(grid.CellText(0, 1), "62.55");
  EXPECT_EQ(grid.CellNumber(0, 1), 100 - 37.45);
  EXPECT_EQ(grid.CellText(0, 3), "-0.25");
  // A cell written only as text carries no number, even in row 0.
  EXPECT_EQ(grid.CellNumber(0, 0), std::nullopt);
}

TEST_F(GridTest, AModelsColoursAndAlignmentsReachTheGridAndLeaveTheOtherCellsAlone) {
  testing::GridCells& cells = testing::CellsOf(grid);
  // Two cells get their own looks; (3, 5) and (4, 4) share a row or column with them and must keep
  // the grid defaults.
  cells.SetLook(3, 4, 0x5050FF, Qt::AlignCenter);
  cells.SetLook(4, 5, 0x50FFFF, Qt::AlignRight | Qt::AlignVCenter);
  // Text written after the look must not reset it.
  cells.SetText(3, 4, "7.5");
  EXPECT_EQ(grid.CellTextColour(3, 4), 0x5050FFu);
  EXPECT_EQ(grid.CellAlignment(3, 4), TextAlign::kCentre);
  EXPECT_EQ(grid.CellTextColour(4, 5), 0x50FFFFu);
  EXPECT_EQ(grid.CellAlignment(4, 5), TextAlign::kRight);
  EXPECT_EQ(grid.CellTextColour(3, 5), 0x0000FFu) << "the grid's own text colour";
  EXPECT_EQ(grid.CellAlignment(4, 4), TextAlign::kLeft);
}

// Sizes set before a model is attached must survive attaching it.
TEST_F(GridTest, ANewModelKeepsTheSizesSetByRowAndColumn) {
  grid.SetColumnWidth(0, 110);
  grid.SetRowHeight(1, 30);
  grid.SetDefaultColumnWidth(45);
  // Called only for its effect of attaching the test model to the grid.
  testing::CellsOf(grid);
  EXPECT_EQ(grid.ColumnWidth(0), 110);
  EXPECT_EQ(grid.RowHeight(1), 30);
  EXPECT_EQ(grid.ColumnWidth(1), 45);
  // Row 2 was never set, so it keeps the designed height of 22.
  EXPECT_EQ(grid.RowHeight(2), 22);
  EXPECT_EQ(grid.RowCount(), 12);
  EXPECT_EQ(grid.CellTextColour(0, 0), 0x0000FFu);
}

// Shrinking drops cells outside the new bounds, and growing back brings them back empty.
TEST_F(GridTest, ResizingKeepsTheSurvivingCells) {
  testing::GridCells& cells = testing::CellsOf(grid);
  cells.SetText(1, 1, "kept");
  cells.SetText(11, 9, "dropped");
  grid.SetRowCount(5);
  grid.SetColumnCount(4);
  EXPECT_EQ(grid.CellText(1, 1), "kept");
  EXPECT_EQ(grid.CellText(11, 9), "");
  grid.SetRowCount(12);
  grid.SetColumnCount(10);
  EXPECT_EQ(grid.CellText(1, 1), "kept");
  EXPECT_EQ(grid.CellText(11, 9), "") << "a cell dropped by shrinking comes back empty";
  // A negative count ends at 0 rows, after which (0, 0) is itself outside and reads as "".
  grid.SetRowCount(-4);
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_EQ(grid.CellText(0, 0), "");
}

TEST_F(GridTest, FiguresSortByTheirNumbersAndTextsByTheirText) {
  // As text "-3" < "10.25" < "9.5" < "x"; by number -3 < 9.5 < 10.25, and a text cell after.
  testing::GridCells& cells = testing::CellsOf(grid);
  cells.SetFigure(1, 4, "9.5", 9.5);
  cells.SetFigure(2, 4, "10.25", 10.25);
  cells.SetFigure(3, 4, "-3", -3);
  cells.SetText(4, 4, "x");
  EXPECT_EQ(grid.CellNumber(2, 4), 10.25);
  EXPECT_EQ(grid.CellNumber(4, 4), std::nullopt);
  auto* view = qobject_cast<QTableView*>(grid.Widget());
  ASSERT_NE(view, nullptr);
  QSortFilterProxyModel sorted;
  sorted.setSourceModel(view->model());
  // Sorting on `kSortRole` rather than the display text is what puts 9.5 before 10.25.
  sorted.setSortRole(GridModel::kSortRole);
  // `sort` with no order given is ascending.
  sorted.sort(4);
  std::vector<QString> order;
  for (int row = 0; row < sorted.rowCount(); ++row) {
    const QString text = sorted.index(row, 4).data().toString();
    // Empty cells are skipped, so only the relative order of the four written cells is checked.
    if (!text.isEmpty()) order.push_back(text);
  }
  EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("-3"), QStringLiteral("9.5"),
                                         QStringLiteral("10.25"), QStringLiteral("x")}));
  // Text written over a figure sorts as text again.
  cells.SetText(2, 4, "y");
  EXPECT_EQ(grid.CellNumber(2, 4), std::nullopt);
}

// A width set on a column pins it, while later default changes and columns added by growing take
// the default.
TEST_F(GridTest, TheDefaultWidthChangesOnlyColumnsNotSetByThemselves) {
  grid.SetColumnWidth(0, 110);
  grid.SetDefaultColumnWidth(45);
  EXPECT_EQ(grid.ColumnWidth(0), 110);
  EXPECT_EQ(grid.ColumnWidth(1), 45);
  EXPECT_EQ(grid.DefaultColumnWidth(), 45);
  grid.SetColumnCount(14);
  // Column 13 exists only because the count grew from 10 to 14.
  EXPECT_EQ(grid.ColumnWidth(13), 45) << "new columns take the default";
}

TEST_F(GridTest, SettingTheSameDefaultWidthAgainResizesNoColumn) {
  // Each resized column lays the view out and paints it once more: a query that sets the
  // widths it already has would paint its grid twice.
  grid.SetDefaultColumnWidth(45);
  grid.SetColumnWidth(0, 110);
  int resized = 0;
  auto* view = qobject_cast<QTableView*>(grid.Widget());
  ASSERT_NE(view, nullptr);
  // Every `sectionResized` from the header counts, so any resize by the repeated calls would show
  // up.
  QObject::connect(view->horizontalHeader(), &QHeaderView::sectionResized,
                   [&resized] { ++resized; });
  grid.SetDefaultColumnWidth(45);
  grid.SetColumnWidth(0, 110);
  // Zero means both calls saw the sizes already in place and left the header alone.
  EXPECT_EQ(resized, 0);
  EXPECT_EQ(grid.ColumnWidth(0), 110);
  EXPECT_EQ(grid.ColumnWidth(1), 45);
}

// For each case a fresh form is grabbed with its own delegate, then again with a plain
// `QStyledItemDelegate`, and the two images must be equal.
TEST_F(GridTest, CellsPaintAsTheStyleWouldPaintThem) {
  struct Row {
    const char* name;
    const char8_t* text;
    TextAlign alignment;
    int rowHeight;
    bool selected;
  };
  const Row rows[] = {
      {"a figure on the right", u8"331015.96", TextAlign::kRight, 22, false},
      {"a heading in the centre", u8"超大单净额", TextAlign::kCentre, 22, false},
      {"a figure with its unit", u8"-1.40亿", TextAlign::kLeft, 22, false},
      {"a selected cell", u8"9934.17万", TextAlign::kRight, 22, true},
      {"too wide: wrapped by the style", u8"a long text with spaces inside", TextAlign::kCentre, 40,
       false},
      {"too wide in one row: cut by the style", u8"a long text with spaces inside",
       TextAlign::kLeft, 22, false},
      {"two lines", u8"上\n下", TextAlign::kCentre, 40, false},
      {"empty", u8"", TextAlign::kLeft, 22, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MainForm fresh;
    GridControl& cells = fresh.高级表格;
    auto* table = qobject_cast<QTableView*>(cells.Widget());
    ASSERT_NE(table, nullptr);
    // A width of 70 is what makes the long texts too wide for the cell.
    cells.SetColumnWidth(1, 70);
    cells.SetRowHeight(1, row.rowHeight);
    testing::GridCells& model = testing::CellsOf(cells);
    model.SetText(1, 1, Gbk(row.text));
    model.SetLook(1, 1, 0x0000FF, QtAlignment(row.alignment));
    // A second cell to the right is painted too, so both images also cover whatever is drawn
    // beside the tested cell.
    model.SetLook(1, 2, 0x0000FF, Qt::AlignLeft | Qt::AlignVCenter);
    model.SetText(1, 2, "-12.5");
    // A selected cell must be highlighted the same way in both images.
    if (row.selected) {
      table->selectionModel()->select(table->model()->index(1, 1), QItemSelectionModel::Select);
    }
    const QImage own = table->grab().toImage();
    // The table is the new delegate's parent, so it goes with the table at the end of the
    // iteration.
    table->setItemDelegate(new QStyledItemDelegate(table));
    const QImage styles = table->grab().toImage();
    EXPECT_EQ(own, styles);
  }
}

// The lines drawn between cells must be in each grid's own line colour, not the style's.
TEST_F(GridTest, DrawsItsLinesInItsOwnColour) {
  struct Row {
    const char* name;
    GridControl& grid;
    Colour line;
  };
  const Row rows[] = {
      {"flow", form.高级表格, 0x0000FF},
      {"clinic", form.高级表格_个股门诊, 0xF4E202},
      {"account", form.高级表格_帐号, 0x0000A6},
      {"trade", form.高级表格_交易, 0x00D8D8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* view = qobject_cast<QTableView*>(row.grid.Widget());
    ASSERT_NE(view, nullptr);
    const QImage cells = view->viewport()->grab().toImage();
    // The line to the right of the first cell, halfway down it.
    const QColor at = cells.pixelColor(row.grid.ColumnWidth(0) - 1, row.grid.RowHeight(0) / 2);
    EXPECT_EQ(at, ColourToQColor(row.line));
  }
}

// Sizes set on indexes past either count are ignored, reads there give 0, and an in-range set
// touches only its own row.
TEST_F(GridTest, SizesOutsideTheGridAreIgnored) {
  grid.SetRowHeight(40, 10);
  grid.SetColumnWidth(-1, 10);
  grid.SetColumnWidth(10, 10);
  EXPECT_EQ(grid.RowHeight(40), 0);
  EXPECT_EQ(grid.ColumnWidth(10), 0);
  grid.SetRowHeight(0, 30);
  EXPECT_EQ(grid.RowHeight(0), 30);
  EXPECT_EQ(grid.RowHeight(1), 22);
}

TEST_F(GridTest, GridsPaintOnTheirViewportAndExposeTheirCellsToAssistiveTechnology) {
  ASSERT_NE(grid.Viewport(), nullptr);
  // The viewport must be a child of the grid's widget, because mouse and painting handlers attach
  // to it.
  EXPECT_EQ(grid.Viewport()->parentWidget(), grid.Widget());
  testing::CellsOf(grid).SetText(2, 3, "12.5");
  // The table interface must report the grid's 12 rows and the written cell's text, and describe
  // the table by the grid's name.
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid.Widget());
  ASSERT_NE(table, nullptr);
  QAccessibleTableInterface* cells = table->tableInterface();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->rowCount(), 12);
  QAccessibleInterface* cell = cells->cellAt(2, 3);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("12.5"));
  EXPECT_EQ(table->text(QAccessible::Description), QStringLiteral("高级表格"));
}

}  // namespace
}  // namespace zembrin
