// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/StockClinic.h"

namespace zembrin {

QCoro::Task<> QueryStockClinic(PageViews& views, QueryState& state, MarketSource& source) {
  // Taking the ticket first makes any older clinic query stop writing, even if this one's code
  // check then fails.
  const QueryTicket ticket = state.Start(QueryKind::kStockClinic);
  views.clinic.ShowLabels();
  const std::optional<Text> code = views.code.CheckedCode();
  if (!code) co_return;
  const ClinicTable table = co_await source.Clinic(*code, ticket.stop);
  if (!state.IsNewest(ticket)) co_return;
  // The name comes from `state.quote`, as the quote query last wrote it, not from this answer.
  views.clinic.Show(table, state.quote.name, state.clinicCosts);
}

}  // namespace zembrin
