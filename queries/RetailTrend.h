// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 4: the trend of the number of retail accounts holding the stock in the code box.
#pragma once

#include <qcoro/qcorotask.h>

#include "queries/QueryState.h"
#include "sources/MarketSource.h"
#include "views/PageViews.h"

namespace zembrin {

// Asks the source for the retail trend, fills the account grid's axis and change rows and the
// scale labels, and puts the curve over the account grid. Superseded by the next retail-trend
// query: after that one starts, this one writes nothing more.
QCoro::Task<> QueryRetailTrend(PageViews& views, QueryState& state, MarketSource& source);

}  // namespace zembrin
