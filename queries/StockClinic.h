// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 2: the stock clinic of the stock in the code box.
#pragma once

#include <qcoro/qcorotask.h>

#include "queries/QueryState.h"
#include "sources/MarketSource.h"
#include "views/PageViews.h"

namespace zembrin {

// Writes the row labels, asks the source for the clinic and fills the grid, keeping the cost
// line in `state.clinicCosts`, or says there is none (naming the quote's stock). Superseded by
// the next clinic query: after that one starts, this one writes nothing more.
QCoro::Task<> QueryStockClinic(PageViews& views, QueryState& state, MarketSource& source);

}  // namespace zembrin
