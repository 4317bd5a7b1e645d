#include "queries/CapitalFlow.h"

#include "components/MainForm.h"
#include "components/Notice.h"
#include "queries/FlowGrids.h"
#include "queries/FlowPage.h"
#include "queries/FlowTrendLayout.h"
#include "queries/Quote.h"
#include "queries/StockCode.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"
#include "web/SiteSettings.h"

namespace zembrin {
namespace {

constexpr int kMinimumFlowRows = 12;

Text FetchFlowPage(const SiteSettings& sites, const Text& path) {
  return BytesToText(FetchPage(SiteSettings::Url(sites.siteA, path)));
}

int DaysValue(const MainForm& form) {
  return form.组合框1.ItemValue(form.组合框1.CurrentSelection());
}

void WriteFlowCell(GridControl& grid, int row, int column, const FlowCell& cell) {
  if (cell.kind == FlowCell::Kind::Sum) {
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
void WriteSummaryRow(GridControl& grid, const FlowPage& page) {
  const int row = page.rowMatches;
  for (int column = 1; column < kFirstSummaryColumn; ++column) {
    grid.SetCellText(row, column, {});
  }
  const auto totals = FlowColumnTotals(page.rows);
  for (std::size_t k = 0; k < totals.size(); ++k) {
    grid.SetCellNumber(row, kFirstSummaryColumn + static_cast<int>(k), totals[k]);
  }
}

void FinishFlowGrid(MainForm& form, const FlowPage& page) {
  GridControl& grid = form.高级表格;
  const int n = page.rowMatches;
  form.标签1.SetTag(NumberToText(n));
  form.标签_代码显示.SetCaption(JoinTexts("(", StockCode(form), ")"));
  grid.SetCellText(n, 0, Gbk(u8"数据总汇 "));
  form.标签_通道显示.SetCaption(Gbk(u8"当前数据站 ②"));
  WriteSummaryRow(grid, page);
  if (n < 11) {
    grid.SetRowCount(kMinimumFlowRows);
  }
}

}  // namespace

void PrepareTrendGrid(MainForm& form, int rowMatches) {
  if (rowMatches < 2) {
    return;  // no shown row, no trend column
  }
  GridControl& trend = form.高级表格_净流;
  trend.SetColumnCount(rowMatches - 1);
  const std::vector<int> headerRows = TrendHeaderRows(rowMatches);
  for (int k = 0; k < CountOf(headerRows); ++k) {
    const Text cell = form.高级表格.CellText(headerRows[static_cast<std::size_t>(k)], 0);
    trend.SetCellText(0, k, TrendHeaderText(cell, rowMatches, form.单选框_实时.Selected()));
  }
  const TrendWidths widths = TrendColumnWidths(rowMatches);
  trend.SetColumnWidth(0, widths.column0Width);
  trend.SetDefaultColumnWidth(widths.defaultWidth);
  form.高级选择夹1.SetTag(NumberToText(widths.extraWidth));
  trend.SetAlignment(0, 0, 0, 60, kAlignRight);
}

bool ShowFlowPage(MainForm& form, const FlowPage& flow) {
  if (flow.noData) {
    ShowNotice(form, Gbk(u8"抱歉,暂无该股票数据"));
    return false;
  }
  form.高级表格.SetRowCount(flow.rowMatches + 1);
  if (flow.rowMatches < 2) {
    form.高级表格.SetRowCount(kMinimumFlowRows);
    ShowNotice(form, Gbk(u8"数据链接失败,请稍后重试"));
    return false;
  }
  WriteFlowRows(form.高级表格, flow.rows);
  FinishFlowGrid(form, flow);
  return true;
}

void QueryCapitalFlow(MainForm& form, const SiteSettings& sites) {
  if (!IsStockCode(StockCode(form))) {
    ShowNotice(form, Gbk(u8"输入的代码有误,请重新输入"));
    return;
  }
  // Both buttons are read on their own; the real-time page wins should both be selected.
  Text page;
  FlowMode mode = FlowMode::History;
  if (form.单选框_历史.Selected()) {
    page = FetchFlowPage(sites, FlowHistoryPath(StockCode(form), DaysValue(form)));
  }
  if (form.单选框_实时.Selected()) {
    page = FetchFlowPage(sites, FlowRealTimePath(StockCode(form)));
    mode = FlowMode::RealTime;
  }
  const FlowPage flow = ParseFlowPage(page, mode);
  if (!ShowFlowPage(form, flow)) {
    return;
  }
  SetupFlowGrids(form);
  ShowFlowSummary(form);
  QueryQuote(form, sites);
  PrepareTrendGrid(form, flow.rowMatches);
}

}  // namespace zembrin
