// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 5: the net inflow of the flow result's rows as a curve over the trend grid.
#pragma once

#include <functional>

#include "queries/QueryState.h"
#include "views/PageViews.h"

namespace zembrin {

// Charts the net flow of the rows the flow grid shows (`state.flow`) over the trend grid's
// layout (`state.trend`), labels the highest, lowest and zero values, the update time, the
// caption and the two cost lines of the clinic (`state.clinicCosts`), then puts the curve over
// the trend grid. Fetches nothing itself: with no flow rows shown it runs `runQuery` (the query
// handler, which runs the capital-flow query and this chart again), at most once per user
// action, and ends without drawing.
QCoro::Task<> DrawNetFlowTrend(PageViews& views, const QueryState& state,
                               std::function<QCoro::Task<>()> runQuery);

}  // namespace zembrin
