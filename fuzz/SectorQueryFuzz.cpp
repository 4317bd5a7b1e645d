// SPDX-License-Identifier: GPL-3.0-or-later
// The sector board into the sector grid; a later page meets the grid the earlier one left.
#include "fuzz/QueryTargets.h"
#include "queries/SectorFlow.h"
#include "tests/support/WindowQueries.h"

void zembrin::fuzz::RunTargetQueries(QueryWindow& window) {
  const std::size_t before = window.dialogs.messages.size();
  zembrin::QuerySectorFlow(window.form, window.state, window.sites);
  zembrin::fuzz::CheckMessages(window.dialogs, before, 1);
}
