// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/LiveSource.h"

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

int DaysValue(const MainForm& form) {
  return form.组合框1.ItemValue(form.组合框1.CurrentSelection());
}

Superseded SupersededTest(const QueryState& state, const QueryTicket& ticket) {
  return [&state, ticket] { return !state.IsNewest(ticket); };
}

// The summary row once the live texts are in the result.
void RewriteSummaryRow(GridControl& grid, const FlowResult& flow) {
  for (int column = 0; column < kFlowColumns; ++column) {
    grid.SetCellText(flow.rowMatches, column, FlowGridText(flow, flow.rowMatches, column));
  }
}

void SetIfGiven(Text& value, const Text& given) {
  if (!given.empty()) value = given;
}

}  // namespace

void QueryLiveCapitalFlow(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                          WindowStore* store) {
  const QueryTicket ticket = state.Start(QueryKind::kCapitalFlow);
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) return;
  // As in classic mode the real-time page wins should both buttons be selected.
  const FlowMode mode = form.单选框_实时.Selected() ? FlowMode::kRealTime : FlowMode::kHistory;
  const StoredFlow flow = FetchFlowThroughStore(fetcher, store, *code, mode, DaysValue(form),
                                                SupersededTest(state, ticket));
  const LiveFlowTable& table = flow.table;
  if (!state.IsNewest(ticket)) return;
  if (!ShowFlowPage(form, state, table.page)) return;
  state.flow.summaryTexts = table.summary;
  RewriteSummaryRow(form.高级表格, state.flow);
  form.标签_通道显示.SetCaption(LiveReadingStatus());
  SetupFlowGrids(form);
  ShowFlowSummary(form, state.flow);
  ShowLiveFlowHeaders(form, table);
  if (!QueryLiveQuote(form, state, fetcher, ticket)) return;
  PrepareTrendGrid(form, state);
  ShowStoreOrigin(form, store, flow.origin, flow.mark);
}

bool QueryLiveQuote(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                    const QueryTicket& ticket) {
  const std::optional<LiveStationQuote> quote =
      FetchLiveQuote(fetcher, StockCode(form), SupersededTest(state, ticket));
  if (!state.IsNewest(ticket)) return false;
  if (!quote) return true;
  form.标签_行情站号.SetCaption(quote->station == 1 ? Gbk(u8"当前行情站 ①")
                                                    : Gbk(u8"当前行情站 ②"));
  SetIfGiven(state.quote.name, quote->texts.name);
  SetIfGiven(state.quote.price, quote->texts.price);
  SetIfGiven(state.quote.change, quote->texts.change);
  SetIfGiven(state.quote.percent, quote->texts.percent);
  ShowQuote(form, state.quote);
  return true;
}

void QueryLiveSectorFlow(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                         WindowStore* store) {
  const QueryTicket ticket = state.Start(QueryKind::kSectorFlow);
  const SectorAnswer answer = FetchStoredSectors(fetcher, store, SupersededTest(state, ticket));
  const LiveSectorTable& table = answer.table;
  if (!state.IsNewest(ticket)) return;
  ShowSectorFlow(form, state, table.page);
  if (table.page.status == SectorPageStatus::kOk) ShowLiveSectorHeaders(form, table);
  ShowStoreOrigin(form, store, answer.origin, answer.mark);
}

void QueryLiveStockClinic(MainForm& form, QueryState& state, LiveFetcher& fetcher) {
  const QueryTicket ticket = state.Start(QueryKind::kStockClinic);
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) return;
  const std::optional<LiveClinicView> view =
      FetchLiveClinic(fetcher, *code, SupersededTest(state, ticket));
  if (!state.IsNewest(ticket)) return;
  if (ShowLiveClinic(form, view, state.quote.name)) {
    state.clinicCosts = {(*view)[0][1], (*view)[0][2]};
  }
}

void QueryLiveHolderDetail(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                           WindowStore* store) {
  const QueryTicket ticket = state.Start(QueryKind::kHolderDetail);
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) return;
  const HolderViewAnswer answer =
      FetchStoredHolders(fetcher, store, *code, SupersededTest(state, ticket));
  if (!state.IsNewest(ticket)) return;
  ShowLiveHolders(form, answer.view);
  ShowStoreOrigin(form, store, answer.origin, answer.mark);
}

void QueryLiveRetailTrend(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                          WindowStore* store) {
  const QueryTicket ticket = state.Start(QueryKind::kRetailTrend);
  form.高级表格_帐号.Redraw();
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) return;
  const HolderCountsAnswer answer =
      FetchStoredHolderCounts(fetcher, store, *code, SupersededTest(state, ticket));
  if (!state.IsNewest(ticket)) return;
  ShowLiveRetailTrend(form, answer.reports ? LiveRetailTrendOf(*answer.reports) : std::nullopt);
  ShowStoreOrigin(form, store, answer.origin, answer.mark);
}

}  // namespace zembrin
