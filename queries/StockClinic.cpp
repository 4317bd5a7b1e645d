// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/StockClinic.h"

#include <array>
#include <cstddef>
#include <optional>

#include "components/DirectionColours.h"
#include "components/Notice.h"
#include "queries/ClinicPage.h"
#include "queries/StockCode.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

constexpr int kClinicRows = 7;
constexpr int kCostRow = 0;  // its two values are the cost lines of the net-flow chart

void WriteLabelColumn(GridControl& grid) {
  const std::array<const Text*, kClinicRows> labels = {
      &Gbk(u8"成本定位"), &Gbk(u8"异动测度"), &Gbk(u8"持仓比重"), &Gbk(u8"时间之窗"),
      &Gbk(u8"强弱指标"), &Gbk(u8"趋势动向"), &Gbk(u8"支撑压力")};
  grid.SetRowCount(kClinicRows);
  grid.SetColumnWidth(0, 68);
  grid.SetColumnWidth(1, 355);
  grid.SetColumnWidth(2, 175);
  for (int row = 0; row < kClinicRows; ++row) {
    grid.SetCellText(row, 0, *labels[static_cast<std::size_t>(row)]);
  }
  grid.SetTextColour(0, 0, kClinicRows - 1, 0, kHeadingColour);
}

}  // namespace

QCoro::Task<> QueryStockClinic(MainForm& form, QueryState& state, const SiteSettings& sites) {
  const QueryTicket ticket = state.Start(QueryKind::kStockClinic);
  WriteLabelColumn(form.高级表格_个股门诊);
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) co_return;
  const Text url = SiteSettings::Url(sites.siteB, JoinTexts("/quote/html/zj/", *code, ".html"));
  const Text page = BytesToText(co_await FetchPage(url, SupersededFetch(ticket)));
  if (!state.IsNewest(ticket)) co_return;
  ShowClinicCells(form, state, ClinicCellTexts(page));
}

void ShowClinicCells(MainForm& form, QueryState& state, const TextArray& cellTexts) {
  const int count = CountOf(cellTexts);
  if (count < kMinClinicMatches) {
    ShowNotice(form, JoinTexts(Gbk(u8"暂无 ["), state.quote.name, Gbk(u8"] 个股资讯,请稍后重试")));
    return;
  }
  // A short page fills the cells it has texts for; the others keep the previous stock's values.
  GridControl& grid = form.高级表格_个股门诊;
  for (const ClinicCell& cell : kClinicCells) {
    if (cell.match <= count) {
      const Text& text = cellTexts[static_cast<std::size_t>(cell.match - 1)];
      grid.SetCellText(cell.row, cell.column, text);
      if (cell.row == kCostRow) state.clinicCosts[static_cast<std::size_t>(cell.column - 1)] = text;
    }
  }
}

}  // namespace zembrin
