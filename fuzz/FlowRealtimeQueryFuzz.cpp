// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FlowQueryFuzz.h"
#include "fuzz/QueryTargets.h"

// The capital-flow query and net-flow chart, with the real-time button selected.
void zembrin::fuzz::RunTargetQueries(QueryWindow& window) {
  zembrin::fuzz::RunFlowQuery(window, true);
}
