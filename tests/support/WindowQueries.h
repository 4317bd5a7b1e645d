// SPDX-License-Identifier: GPL-3.0-or-later
// The page queries and views driven the way the window drives them, from a form, its state and
// the classic sites: each call makes the form's views and a classic source for as long as it
// runs, so that a test reads as a user's action on one window.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <string_view>

#include "components/MainForm.h"
#include "pages/ClinicPage.h"
#include "pages/HolderPage.h"
#include "pages/RetailTrendPage.h"
#include "pages/SectorPage.h"
#include "queries/CapitalFlow.h"
#include "queries/HolderDetail.h"
#include "queries/NetFlowTrend.h"
#include "queries/QueryState.h"
#include "queries/RetailTrend.h"
#include "queries/SectorFlow.h"
#include "queries/StockClinic.h"
#include "sources/ClassicSource.h"
#include "views/PageViews.h"
#include "web/SiteSettings.h"

namespace zembrin {

using PageQuery = QCoro::Task<> (*)(PageViews&, QueryState&, MarketSource&);

inline QCoro::Task<> AskClassic(PageQuery query, MainForm& form, QueryState& state,
                                const SiteSettings& sites) {
  PageViews views(form);
  ClassicSource source(sites);
  co_await query(views, state, source);
}

inline QCoro::Task<> QueryCapitalFlow(MainForm& form, QueryState& state,
                                      const SiteSettings& sites) {
  return AskClassic(&QueryCapitalFlow, form, state, sites);
}
inline QCoro::Task<> QuerySectorFlow(MainForm& form, QueryState& state, const SiteSettings& sites) {
  return AskClassic(&QuerySectorFlow, form, state, sites);
}
inline QCoro::Task<> QueryStockClinic(MainForm& form, QueryState& state,
                                      const SiteSettings& sites) {
  return AskClassic(&QueryStockClinic, form, state, sites);
}
inline QCoro::Task<> QueryHolderDetail(MainForm& form, QueryState& state,
                                       const SiteSettings& sites) {
  return AskClassic(&QueryHolderDetail, form, state, sites);
}
inline QCoro::Task<> QueryRetailTrend(MainForm& form, QueryState& state,
                                      const SiteSettings& sites) {
  return AskClassic(&QueryRetailTrend, form, state, sites);
}

inline QCoro::Task<bool> QueryQuote(MainForm& form, QueryState& state, const SiteSettings& sites,
                                    QueryTicket ticket) {
  PageViews views(form);
  ClassicSource source(sites);
  co_return co_await QueryQuote(views, state, source, ticket);
}

// Station 2 alone, as the strip shows it when station 1 gives no quote.
inline QCoro::Task<bool> QueryQuoteStation2(MainForm& form, QueryState& state,
                                            const SiteSettings& sites, QueryTicket ticket) {
  PageViews views(form);
  ClassicSource source(sites);
  const std::optional<StationQuote> quote =
      co_await source.StationQuoteOf(2, views.code.Code(), views.code.Content(), ticket.stop);
  if (!state.IsNewest(ticket)) co_return false;
  if (quote) views.quote.Show(*quote, state.quote);
  co_return true;
}

inline NetFlowChartDrawn DrawNetFlowTrend(MainForm& form, const QueryState& state) {
  PageViews views(form);
  return DrawNetFlowTrend(views, state);
}

inline void SetupFlowGrids(MainForm& form) {
  FlowView(form).SetupGrids();
}

// A classic page's rows into the flow grid, kept in `state.flow`; false when the page ends the
// query with its message.
inline bool ShowFlowPage(MainForm& form, QueryState& state, const FlowPage& page) {
  return FlowView(form).ShowRows(FlowTableOf(page), state.flow);
}

// The summary of a result whose source sent no headers of its own.
inline void ShowFlowSummary(MainForm& form, const FlowResult& flow) {
  FlowView(form).ShowSummary(flow, FlowTable{});
}

inline void ShowQuote(MainForm& form, const QuoteValues& quote) {
  QuoteView(form).Show(quote);
}

inline void ShowSectorFlow(MainForm& form, QueryState& state, const SectorPage& page) {
  SectorTable table;
  table.page = page;
  SectorView(form).Show(table, state.sectorRealTime);
}

inline void ShowClinicCells(MainForm& form, QueryState& state, const TextArray& cellTexts) {
  ClinicView(form).Show(ClinicTableOf(cellTexts), state.quote.name, state.clinicCosts);
}

inline void ShowHolderFigures(MainForm& form, const HolderFigures& figures) {
  HolderView(form).Show(HolderBarsTableOf(figures, CodeEntry(form).Code()));
}

inline void ShowRetailTrend(MainForm& form, std::string_view pageText) {
  RetailTrendView(form).Show(
      RetailTrendTableOf(ParseRetailFigures(pageText), CodeEntry(form).Code()));
}

}  // namespace zembrin
