// Tab page 5: the net inflow of the flow grid's rows as a curve over the trend grid.
#pragma once

#include <functional>

#include "components/MainForm.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Charts column 9 of the flow grid, labels the highest, lowest and zero values, the update
// time, the caption and the two cost lines of the clinic grid, then puts the curve over the
// trend grid. Fetches nothing itself: with an empty flow grid it runs `runQuery` (the query
// handler, which runs the capital-flow query and this chart again), at most once per user
// action, and ends without drawing if the grid is still empty.
void DrawNetFlowTrend(MainForm& form, const SiteSettings& sites,
                      const std::function<void()>& runQuery);

}  // namespace zembrin
