// SPDX-License-Identifier: GPL-3.0-or-later
// The holder block of the holder statistics page into the bar chart and the change labels.
#include "fuzz/QueryTargets.h"
#include "queries/HolderDetail.h"
#include "tests/support/WindowQueries.h"

void zembrin::fuzz::RunTargetQueries(QueryWindow& window) {
  const std::size_t before = window.dialogs.messages.size();
  zembrin::QueryHolderDetail(window.form, window.state, window.sites);
  zembrin::fuzz::CheckMessages(window.dialogs, before, 1);
  zembrin::fuzz::Paint(window.form.柱状图控件_明细.Widget());
}
