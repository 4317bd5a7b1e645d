// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FlowQueryFuzz.h"

#include "queries/CapitalFlow.h"
#include "queries/NetFlowTrend.h"
#include "tests/support/WindowQueries.h"

namespace zembrin::fuzz {

void RunFlowQuery(QueryWindow& window, bool realTime) {
  MainForm& form = window.form;
  (realTime ? form.单选框_实时 : form.单选框_历史).SetSelected(true);
  const std::size_t before = window.dialogs.messages.size();
  QueryCapitalFlow(form, window.state, window.sites);
  // The chart reads what the query left in the flow result; it never fetches itself.
  DrawNetFlowTrend(form, window.state);
  CheckMessages(window.dialogs, before, 1);
  PaintCurveOver(form.高级表格_净流);
}

}  // namespace zembrin::fuzz
