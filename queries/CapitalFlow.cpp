// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/CapitalFlow.h"

#include <optional>

#include "queries/SourceNote.h"

namespace zembrin {

QCoro::Task<> QueryCapitalFlow(PageViews& views, QueryState& state, MarketSource& source) {
  const QueryTicket ticket = state.Start(QueryKind::kCapitalFlow);
  const std::optional<Text> code = views.code.CheckedCode();
  if (!code) co_return;
  const Sourced<FlowTable> answer = co_await source.Flow(views.flow.Question(*code), ticket.stop);
  if (!state.IsNewest(ticket)) co_return;
  const FlowTable& table = answer.value;
  if (!views.flow.ShowRows(table, state.flow)) co_return;
  // The box is read again: a code typed while the page loaded is the one the strip names.
  views.quote.ShowCode(views.code.Code());
  state.status.source = source.StatusName();
  // The quotes still to come may wait out a paused host, and a newer query may end this one
  // before its end: the stored rows on screen are marked offline from the moment they show.
  NoteOrigin(state, answer.note);
  views.status.Show(state.status);
  views.flow.ShowSummary(state.flow, table);
  if (!co_await QueryQuote(views, state, source, ticket)) co_return;
  views.flow.PrepareTrendGrid(state.flow, state.trend);
  ShowSourceNote(views, state, source, answer.note);
}

QCoro::Task<bool> QueryQuote(PageViews& views, QueryState& state, MarketSource& source,
                             QueryTicket ticket) {
  const Text code = views.code.Code();
  const Text codeBox = views.code.Content();
  for (const int station : {1, 2}) {
    const std::optional<StationQuote> quote =
        co_await source.StationQuoteOf(station, code, codeBox, ticket.stop);
    if (!state.IsNewest(ticket)) co_return false;
    if (!quote) continue;
    views.quote.Show(*quote, state.quote);
    break;
  }
  co_return true;
}

}  // namespace zembrin
