// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/RetailTrend.h"

#include "queries/SourceNote.h"

namespace zembrin {

QCoro::Task<> QueryRetailTrend(PageViews& views, QueryState& state, MarketSource& source) {
  // The ticket is taken first, so an older retail-trend query stops writing even if the code check
  // below fails.
  const QueryTicket ticket = state.Start(QueryKind::kRetailTrend);
  views.retailTrend.Prepare();
  // A bad code ends the query here, after Prepare has already run.
  const std::optional<Text> code = views.code.CheckedCode();
  if (!code) co_return;
  const Sourced<RetailTrendTable> answer = co_await source.RetailTrend(*code, ticket.stop);
  // A newer retail-trend query owns the page now, so this answer is dropped.
  if (!state.IsNewest(ticket)) co_return;
  views.retailTrend.Show(answer.value);
  ShowSourceNote(views, state, source, answer.note);
}

}  // namespace zembrin
