// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/CapitalFlow.h"

#include <optional>

#include "components/MainForm.h"
#include "components/Notice.h"
#include "queries/FlowGrids.h"
#include "queries/FlowPage.h"
#include "queries/FlowTrendLayout.h"
#include "queries/Quote.h"
#include "queries/StatusLine.h"
#include "queries/StockCode.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"
#include "web/SiteSettings.h"

namespace zembrin {
namespace {

// Every trend column header is right-aligned, as many columns as the grid may get.
constexpr int kLastTrendColumn = 60;

QCoro::Task<Text> FetchFlowPage(const SiteSettings& sites, const Text& path, FetchOptions options) {
  co_return BytesToText(co_await FetchPage(SiteSettings::Url(sites.siteA, path), options));
}

int DaysValue(const MainForm& form) {
  return form.组合框1.ItemValue(form.组合框1.CurrentSelection());
}

void WriteFlowCell(GridControl& grid, int row, int column, const FlowCell& cell) {
  if (cell.kind == FlowCell::Kind::kSum) {
    grid.SetCellNumber(row, column, cell.number);
  } else {
    // A cell the row has no run for is cleared, so that no figure of an earlier query stays.
    grid.SetCellText(row, column, cell.text);
  }
}

void WriteFlowRows(GridControl& grid, const std::vector<FlowRow>& rows) {
  for (int i = 1; i <= CountOf(rows); ++i) {
    const FlowRow& row = rows[static_cast<std::size_t>(i - 1)];
    for (int column = 0; column < kFlowColumns; ++column) {
      WriteFlowCell(grid, i, column, row[static_cast<std::size_t>(column)]);
    }
  }
}

// Row N: the caption in column 0, columns 1-3 cleared, and the total of each order-size column
// and of the net flow over the shown rows.
void WriteSummaryRow(GridControl& grid, const FlowResult& flow) {
  const int row = flow.rowMatches;
  for (int column = 0; column < kFlowColumns; ++column) {
    grid.SetCellText(row, column, FlowGridText(flow, row, column));
  }
}

void FinishFlowGrid(MainForm& form, QueryState& state) {
  const FlowResult& flow = state.flow;
  GridControl& grid = form.高级表格;
  form.标签_代码显示.SetCaption(JoinTexts("(", StockCode(form), ")"));
  state.status.source = Gbk(u8"当前数据站 ②");
  ShowStatus(form, state.status);
  WriteSummaryRow(grid, flow);
  if (flow.rowMatches + 1 < kMinimumFlowRows) {
    grid.SetRowCount(kMinimumFlowRows);
  }
}

// A page without shown rows leaves the grid cut to its rows, then padded with empty ones: the
// rows it kept are what the grid still shows.
void KeepShownRows(FlowResult& flow, int rowCount) {
  if (CountOf(flow.rows) > rowCount - 1) flow.rows.resize(static_cast<std::size_t>(rowCount - 1));
  flow.rowMatches = 0;  // the summary row is gone with the rest
}

}  // namespace

void PrepareTrendGrid(MainForm& form, QueryState& state) {
  const FlowResult& flow = state.flow;
  const int rowMatches = flow.rowMatches;
  if (rowMatches < 2) {
    return;  // no shown row, no trend column
  }
  GridControl& trend = form.高级表格_净流;
  trend.SetColumnCount(rowMatches - 1);
  const std::vector<int> headerRows = TrendHeaderRows(rowMatches);
  for (int k = 0; k < CountOf(headerRows); ++k) {
    const Text cell = FlowGridText(flow, headerRows[static_cast<std::size_t>(k)], kDateColumn);
    trend.SetCellText(0, k, TrendHeaderText(cell, rowMatches, form.单选框_实时.Selected()));
  }
  const TrendWidths widths = TrendColumnWidths(rowMatches);
  trend.SetColumnWidth(0, widths.column0Width);
  trend.SetDefaultColumnWidth(widths.defaultWidth);
  state.trend = TrendLayout{rowMatches - 1, widths.extraWidth};
  trend.SetAlignment(0, 0, 0, kLastTrendColumn, TextAlign::kRight);
}

bool ShowFlowPage(MainForm& form, QueryState& state, const FlowPage& page) {
  if (page.noData) {
    ShowNotice(form, Gbk(u8"抱歉,暂无该股票数据"));
    return false;
  }
  form.高级表格.SetRowCount(page.rowMatches + 1);
  if (page.rowMatches < 2) {
    KeepShownRows(state.flow, page.rowMatches + 1);
    form.高级表格.SetRowCount(kMinimumFlowRows);
    ShowNotice(form, Gbk(u8"数据链接失败,请稍后重试"));
    return false;
  }
  state.flow = FlowResultOf(page);
  WriteFlowRows(form.高级表格, state.flow.rows);
  FinishFlowGrid(form, state);
  return true;
}

QCoro::Task<> QueryCapitalFlow(MainForm& form, QueryState& state, const SiteSettings& sites) {
  const QueryTicket ticket = state.Start(QueryKind::kCapitalFlow);
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) co_return;
  // Both buttons are read on their own; the real-time page wins should both be selected.
  Text page;
  FlowMode mode = FlowMode::kHistory;
  if (form.单选框_历史.Selected()) {
    page = co_await FetchFlowPage(sites, FlowHistoryPath(StockCode(form), DaysValue(form)),
                                  SupersededFetch(ticket));
    if (!state.IsNewest(ticket)) co_return;
  }
  if (form.单选框_实时.Selected()) {
    page =
        co_await FetchFlowPage(sites, FlowRealTimePath(StockCode(form)), SupersededFetch(ticket));
    if (!state.IsNewest(ticket)) co_return;
    mode = FlowMode::kRealTime;
  }
  if (!ShowFlowPage(form, state, ParseFlowPage(page, mode))) {
    co_return;
  }
  SetupFlowGrids(form);
  ShowFlowSummary(form, state.flow);
  if (!co_await QueryQuote(form, state, sites, ticket)) co_return;
  PrepareTrendGrid(form, state);
}

}  // namespace zembrin
