// SPDX-License-Identifier: GPL-3.0-or-later
// The retail block of the holder statistics page into the account grid and its curve.
#include "fuzz/QueryTargets.h"
#include "queries/RetailTrend.h"
#include "tests/support/WindowQueries.h"

void zembrin::fuzz::RunTargetQueries(QueryWindow& window) {
  const std::size_t before = window.dialogs.messages.size();
  zembrin::QueryRetailTrend(window.form, window.state, window.sites);
  zembrin::fuzz::CheckMessages(window.dialogs, before, 1);
  zembrin::fuzz::PaintCurveOver(window.form.高级表格_帐号);
}
