// SPDX-License-Identifier: GPL-3.0-or-later
// The quote look-up on its own. Pages in the order fetched: quote station 1's answer, then
// station 2's page when the answer is not 17 fields.
#include "fuzz/QueryTargets.h"
#include "tests/support/WindowQueries.h"

void zembrin::fuzz::RunTargetQueries(QueryWindow& window) {
  const std::size_t before = window.dialogs.messages.size();
  zembrin::QueryQuote(window.form, window.state, window.sites,
                      window.state.Start(zembrin::QueryKind::kCapitalFlow));
  zembrin::fuzz::CheckMessages(window.dialogs, before, 0);
}
