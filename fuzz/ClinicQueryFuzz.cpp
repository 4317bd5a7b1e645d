// SPDX-License-Identifier: GPL-3.0-or-later
// The stock clinic page into the clinic grid; a later page meets the cells the earlier one left.
#include "fuzz/QueryTargets.h"
#include "queries/StockClinic.h"
#include "tests/support/WindowQueries.h"

void zembrin::fuzz::RunTargetQueries(QueryWindow& window) {
  const std::size_t before = window.dialogs.messages.size();
  zembrin::QueryStockClinic(window.form, window.state, window.sites);
  zembrin::fuzz::CheckMessages(window.dialogs, before, 1);
}
