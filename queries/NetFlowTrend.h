// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 5: the net inflow of the flow result's rows as a curve over the trend grid.
#pragma once

#include "queries/QueryState.h"
#include "views/PageViews.h"

namespace zembrin {

// What the chart found to draw.
enum class NetFlowChartDrawn {
  kDone,    // charted, or left as it was: a wrong code (said), no trend columns
  kNoFlow,  // the flow grid shows no rows yet: the flow query must run first
};

// Charts the net flow of the rows the flow grid shows (`state.flow`) over the trend grid's
// layout (`state.trend`), labels the highest, lowest and zero values, the update time, the
// caption and the two cost lines of the clinic (`state.clinicCosts`), then puts the curve over
// the trend grid. Fetches nothing: with no flow rows it draws nothing and says so, and the window
// runs the flow query before charting once more.
NetFlowChartDrawn DrawNetFlowTrend(PageViews& views, const QueryState& state);

}  // namespace zembrin
