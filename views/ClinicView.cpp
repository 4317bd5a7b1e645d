// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ClinicView.h"

#include <cstddef>

#include "components/DirectionColours.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

constexpr int kCostRow = 0;  // its two values are the cost lines of the net-flow chart

void WriteLabels(GridControl& grid, const std::array<Text, kClinicRows>& labels) {
  grid.SetRowCount(kClinicRows);
  for (int row = 0; row < kClinicRows; ++row) {
    grid.SetCellText(row, 0, labels[static_cast<std::size_t>(row)]);
  }
  grid.SetTextColour(0, 0, kClinicRows - 1, 0, kHeadingColour);
}

}  // namespace

void ClinicView::ShowLabels() {
  WriteLabels(grid_, {Gbk(u8"成本定位"), Gbk(u8"异动测度"), Gbk(u8"持仓比重"), Gbk(u8"时间之窗"),
                      Gbk(u8"强弱指标"), Gbk(u8"趋势动向"), Gbk(u8"支撑压力")});
  grid_.SetColumnWidth(0, 68);
  grid_.SetColumnWidth(1, 355);
  grid_.SetColumnWidth(2, 175);
}

void ClinicView::Show(const ClinicTable& table, const Text& stockName, std::array<Text, 2>& costs) {
  if (!table.found) {
    messages_.Show(JoinTexts(Gbk(u8"暂无 ["), stockName, Gbk(u8"] 个股资讯,请稍后重试")));
    return;
  }
  if (table.labels) WriteLabels(grid_, *table.labels);
  for (int row = 0; row < kClinicRows; ++row) {
    for (int column = 1; column <= 2; ++column) {
      const std::size_t at = static_cast<std::size_t>(column - 1);
      const std::optional<Text>& cell = table.cells[static_cast<std::size_t>(row)][at];
      if (!cell) continue;
      grid_.SetCellText(row, column, *cell);
      if (row == kCostRow) costs[at] = *cell;
    }
  }
}

}  // namespace zembrin
