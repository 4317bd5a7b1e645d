// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 3: how the holdings of the stock in the code box split over six holder classes.
#pragma once

#include <qcoro/qcorotask.h>

#include "queries/QueryState.h"
#include "sources/MarketSource.h"
#include "views/PageViews.h"

namespace zembrin {

// Asks the source for the holder bars of the code box's stock and fills the bar chart, the
// date label and the change labels. Superseded by the next holder query: after that one
// starts, this one writes nothing more.
QCoro::Task<> QueryHolderDetail(PageViews& views, QueryState& state, MarketSource& source);

}  // namespace zembrin
