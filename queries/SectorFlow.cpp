// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/SectorFlow.h"

#include "queries/SourceNote.h"

namespace zembrin {

QCoro::Task<> QuerySectorFlow(PageViews& views, QueryState& state, MarketSource& source) {
  const QueryTicket ticket = state.Start(QueryKind::kSectorFlow);
  // The choice is read before the await, so the answer belongs to what was selected when the query
  // started.
  const SectorChoice choice = views.sector.Choice();
  const Sourced<SectorTable> answer = co_await source.Sectors(ticket.stop, choice);
  if (!state.IsNewest(ticket)) co_return;
  // The table is shown whatever its page status, but only an OK table replaces `state.sectors`. A
  // failed page therefore keeps the last good rows there.
  views.sector.Show(answer.value, state.sectorRealTime);
  if (answer.value.page.status == SectorPageStatus::kOk) state.sectors = answer.value;
  ShowSourceNote(views, state, source, answer.note);
}

}  // namespace zembrin
