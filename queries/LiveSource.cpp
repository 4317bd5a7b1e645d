#include "queries/LiveSource.h"

#include "components/Notice.h"
#include "queries/CapitalFlow.h"
#include "queries/FlowGrids.h"
#include "queries/LivePages.h"
#include "queries/Quote.h"
#include "queries/SectorFlow.h"
#include "queries/StockCode.h"
#include "queries/StoredLive.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// The code box's code, or the designed message and nothing.
std::optional<Text> CheckedCode(MainForm& form) {
  const Text code = StockCode(form);
  if (IsStockCode(code)) return code;
  ShowNotice(form, Gbk(u8"输入的代码有误,请重新输入"));
  return std::nullopt;
}

int DaysValue(const MainForm& form) {
  return form.组合框1.ItemValue(form.组合框1.CurrentSelection());
}

// The classic summary row totals every order-size column; the live one has its own texts (the
// day's totals in real time, no total of a percentage).
void WriteLiveSummaryRow(GridControl& grid, const LiveFlowTable& table) {
  const int row = table.page.rowMatches;
  for (int column = 0; column < kFlowColumns; ++column) {
    grid.SetCellText(row, column, table.summary[static_cast<std::size_t>(column)]);
  }
}

void SetIfGiven(LabelControl& label, const Text& text) {
  if (!text.empty()) label.SetCaption(text);
}

}  // namespace

void QueryLiveCapitalFlow(MainForm& form, LiveFetcher& fetcher, WindowStore* store) {
  const std::optional<Text> code = CheckedCode(form);
  if (!code) return;
  // As in classic mode the real-time page wins should both buttons be selected.
  const FlowMode mode = form.单选框_实时.Selected() ? FlowMode::RealTime : FlowMode::History;
  const StoredFlow flow = FetchFlowThroughStore(fetcher, store, *code, mode, DaysValue(form));
  const LiveFlowTable& table = flow.table;
  if (!ShowFlowPage(form, table.page)) return;
  WriteLiveSummaryRow(form.高级表格, table);
  form.标签_通道显示.SetCaption(LiveReadingStatus());
  SetupFlowGrids(form);
  ShowFlowSummary(form);
  ShowLiveFlowHeaders(form, table);
  QueryLiveQuote(form, fetcher);
  PrepareTrendGrid(form, table.page.rowMatches);
  ShowStoreOrigin(form, store, flow.origin, flow.mark);
}

void QueryLiveQuote(MainForm& form, LiveFetcher& fetcher) {
  const std::optional<LiveStationQuote> quote = FetchLiveQuote(fetcher, StockCode(form));
  if (!quote) return;
  form.标签_行情站号.SetCaption(quote->station == 1 ? Gbk(u8"当前行情站 ①")
                                                    : Gbk(u8"当前行情站 ②"));
  SetIfGiven(form.标签_股名显示, quote->texts.name);
  SetIfGiven(form.标签_现价, quote->texts.price);
  SetIfGiven(form.标签_涨跌, quote->texts.change);
  SetIfGiven(form.标签_现涨幅, quote->texts.percent);
  ColorQuoteLabels(form);
}

void QueryLiveSectorFlow(MainForm& form, LiveFetcher& fetcher, WindowStore* store) {
  const SectorAnswer answer = FetchStoredSectors(fetcher, store);
  const LiveSectorTable& table = answer.table;
  ShowSectorFlow(form, table.page);
  if (table.page.status == SectorPageStatus::Ok) ShowLiveSectorHeaders(form, table);
  ShowStoreOrigin(form, store, answer.origin, answer.mark);
}

void QueryLiveStockClinic(MainForm& form, LiveFetcher& fetcher) {
  const std::optional<Text> code = CheckedCode(form);
  if (!code) return;
  ShowLiveClinic(form, FetchLiveClinic(fetcher, *code), form.标签_股名显示.Caption());
}

void QueryLiveHolderDetail(MainForm& form, LiveFetcher& fetcher, WindowStore* store) {
  const std::optional<Text> code = CheckedCode(form);
  if (!code) return;
  const HolderViewAnswer answer = FetchStoredHolders(fetcher, store, *code);
  ShowLiveHolders(form, answer.view);
  ShowStoreOrigin(form, store, answer.origin, answer.mark);
}

void QueryLiveRetailTrend(MainForm& form, LiveFetcher& fetcher, WindowStore* store) {
  form.高级表格_帐号.Redraw();
  const std::optional<Text> code = CheckedCode(form);
  if (!code) return;
  const HolderCountsAnswer answer = FetchStoredHolderCounts(fetcher, store, *code);
  ShowLiveRetailTrend(form, answer.reports ? LiveRetailTrendOf(*answer.reports) : std::nullopt);
  ShowStoreOrigin(form, store, answer.origin, answer.mark);
}

}  // namespace zembrin
