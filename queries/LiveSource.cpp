// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/LiveSource.h"

#include "queries/CapitalFlow.h"
#include "queries/FlowGrids.h"
#include "queries/LivePages.h"
#include "queries/Quote.h"
#include "queries/SectorFlow.h"
#include "queries/StatusLine.h"
#include "queries/StockCode.h"
#include "queries/StoredLive.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// The days count is the item value behind the combo box's current selection, read afresh on each
// query.
int DaysValue(const MainForm& form) {
  return form.组合框1.ItemValue(form.组合框1.CurrentSelection());
}

// The summary row once the live texts are in the result.
void RewriteSummaryRow(GridControl& grid, const FlowResult& flow) {
  // Overwrites every column of the summary row, which sits at grid row flow.rowMatches. It has to
  // run after summaryTexts holds the live texts, or FlowGridText would give the old values.
  for (int column = 0; column < kFlowColumns; ++column) {
    grid.SetCellText(flow.rowMatches, column, FlowGridText(flow, flow.rowMatches, column));
  }
}

// An empty given text keeps the old value, so a quote that lacks a figure leaves the strip's value
// as it was instead of blanking it.
void SetIfGiven(Text& value, const Text& given) {
  if (!given.empty()) value = given;
}

}  // namespace

QCoro::Task<> QueryLiveCapitalFlow(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                                   WindowStore* store) {
  // The ticket is taken before the code is checked, so an older capital-flow query is superseded
  // even when this one stops at an invalid code.
  const QueryTicket ticket = state.Start(QueryKind::kCapitalFlow);
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) co_return;
  // As in classic mode the real-time page wins should both buttons be selected.
  const FlowMode mode = form.单选框_实时.Selected() ? FlowMode::kRealTime : FlowMode::kHistory;
  const StoredFlow flow =
      co_await FetchFlowThroughStore(fetcher, store, *code, mode, DaysValue(form), ticket.stop);
  const LiveFlowTable& table = flow.table;
  // Checked only after the await. A newer query may have started while the fetch ran, and then
  // this table is dropped unshown.
  if (!state.IsNewest(ticket)) co_return;
  // When ShowFlowPage returns false, nothing after it is written: no summary, headers, quote or
  // trend grid.
  if (!ShowFlowPage(form, state, table.page)) co_return;
  // The summary texts must be stored before RewriteSummaryRow and ShowFlowSummary read them from
  // state.flow.
  state.flow.summaryTexts = table.summary;
  RewriteSummaryRow(form.高级表格, state.flow);
  state.status.source = LiveReadingStatus();
  ShowStatus(form, state.status);
  SetupFlowGrids(form);
  ShowFlowSummary(form, state.flow);
  ShowLiveFlowHeaders(form, table);
  // The quote runs under this query's ticket. If a newer capital-flow query started meanwhile, the
  // trend grid and the store origin are left to that query.
  if (!co_await QueryLiveQuote(form, state, fetcher, ticket)) co_return;
  PrepareTrendGrid(form, state);
  ShowStoreOrigin(form, state, store, flow.origin, flow.mark);
}

QCoro::Task<bool> QueryLiveQuote(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                                 QueryTicket ticket) {
  // The code is read again from the form, not passed in from the caller's check.
  const std::optional<LiveStationQuote> quote =
      co_await FetchLiveQuote(fetcher, StockCode(form), ticket.stop);
  if (!state.IsNewest(ticket)) co_return false;
  // No station answered: the caller carries on and the strip keeps its previous texts.
  if (!quote) co_return true;
  form.标签_行情站号.SetCaption(quote->station == 1 ? Gbk(u8"当前行情站 ①")
                                                    : Gbk(u8"当前行情站 ②"));
  SetIfGiven(state.quote.name, quote->texts.name);
  SetIfGiven(state.quote.price, quote->texts.price);
  SetIfGiven(state.quote.change, quote->texts.change);
  SetIfGiven(state.quote.percent, quote->texts.percent);
  ShowQuote(form, state.quote);
  co_return true;
}

QCoro::Task<> QueryLiveSectorFlow(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                                  WindowStore* store) {
  const QueryTicket ticket = state.Start(QueryKind::kSectorFlow);
  const SectorAnswer answer = co_await FetchStoredSectors(fetcher, store, ticket.stop);
  const LiveSectorTable& table = answer.table;
  if (!state.IsNewest(ticket)) co_return;
  ShowSectorFlow(form, state, table.page);
  // The live headers replace the grid's header row only for a good ranking; the other statuses
  // keep what ShowSectorFlow wrote.
  if (table.page.status == SectorPageStatus::kOk) ShowLiveSectorHeaders(form, table);
  ShowStoreOrigin(form, state, store, answer.origin, answer.mark);
}

QCoro::Task<> QueryLiveStockClinic(MainForm& form, QueryState& state, LiveFetcher& fetcher) {
  const QueryTicket ticket = state.Start(QueryKind::kStockClinic);
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) co_return;
  const std::optional<LiveClinicView> view = co_await FetchLiveClinic(fetcher, *code, ticket.stop);
  if (!state.IsNewest(ticket)) co_return;
  // The costs are stored only when the grid was filled. Row 0 is the main cost, with column 1 the
  // newest day and column 2 the day before (empty when there was only one day).
  if (ShowLiveClinic(form, view, state.quote.name)) {
    state.clinicCosts = {(*view)[0][1], (*view)[0][2]};
  }
}

QCoro::Task<> QueryLiveHolderDetail(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                                    WindowStore* store) {
  const QueryTicket ticket = state.Start(QueryKind::kHolderDetail);
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) co_return;
  const HolderViewAnswer answer = co_await FetchStoredHolders(fetcher, store, *code, ticket.stop);
  if (!state.IsNewest(ticket)) co_return;
  ShowLiveHolders(form, answer.view);
  ShowStoreOrigin(form, state, store, answer.origin, answer.mark);
}

QCoro::Task<> QueryLiveRetailTrend(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                                   WindowStore* store) {
  const QueryTicket ticket = state.Start(QueryKind::kRetailTrend);
  // The account grid is redrawn as soon as the query starts, before the code check can end it.
  form.高级表格_帐号.Redraw();
  const std::optional<Text> code = CheckedStockCode(form);
  if (!code) co_return;
  const HolderCountsAnswer answer =
      co_await FetchStoredHolderCounts(fetcher, store, *code, ticket.stop);
  if (!state.IsNewest(ticket)) co_return;
  // Fewer than two reports with a count gives nullopt, so the page shows only the no-data message.
  ShowLiveRetailTrend(form, answer.reports ? LiveRetailTrendOf(*answer.reports) : std::nullopt);
  ShowStoreOrigin(form, state, store, answer.origin, answer.mark);
}

}  // namespace zembrin
