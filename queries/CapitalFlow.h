// SPDX-License-Identifier: GPL-3.0-or-later
// The capital-flow query that every search runs first, and the quote strip it ends with.
#pragma once

#include <qcoro/qcorotask.h>

#include "queries/QueryState.h"
#include "sources/MarketSource.h"
#include "views/PageViews.h"

namespace zembrin {

// Reads the code box and the flow page's choice, asks the source for the flow table, fills the
// flow grid and its summary, lays out the grids, looks up the quote and prepares the trend
// grid's headers and widths. Failures end in a message box. Superseded by the next
// capital-flow query: after that one starts, this one writes nothing more.
QCoro::Task<> QueryCapitalFlow(PageViews& views, QueryState& state, MarketSource& source);

// Asks quote station 1 and falls back to station 2 when it gives no quote; the values go to
// `state.quote` and onto the strip, and nothing changes when neither answers. Runs as part of
// the capital-flow query whose ticket it is given; false when a newer one started while it
// waited, and then it has written nothing.
QCoro::Task<bool> QueryQuote(PageViews& views, QueryState& state, MarketSource& source,
                             QueryTicket ticket);

}  // namespace zembrin
