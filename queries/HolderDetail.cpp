// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/HolderDetail.h"

#include "queries/SourceNote.h"

namespace zembrin {

// The ticket is taken before the code box is read, so even a query that stops on a bad code
// supersedes an earlier one. An answer that arrives after a newer query started is dropped.
QCoro::Task<> QueryHolderDetail(PageViews& views, QueryState& state, MarketSource& source) {
  const QueryTicket ticket = state.Start(QueryKind::kHolderDetail);
  const std::optional<Text> code = views.code.CheckedCode();
  if (!code) co_return;
  const Sourced<HolderBarsTable> answer = co_await source.Holders(*code, ticket.stop);
  if (!state.IsNewest(ticket)) co_return;
  views.holders.Show(answer.value);
  ShowSourceNote(views, state, source, answer.note);
}

}  // namespace zembrin
