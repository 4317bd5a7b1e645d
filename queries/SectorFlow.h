// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 1: the capital flow of the market's sectors.
#pragma once

#include <qcoro/qcorotask.h>

#include "queries/QueryState.h"
#include "sources/MarketSource.h"
#include "views/PageViews.h"

namespace zembrin {

// Asks the source for the sector table and fills the sector grid, or shows why not. A query
// superseded while it waits writes nothing; once seen, the real-time board is remembered in
// `state.sectorRealTime`.
QCoro::Task<> QuerySectorFlow(PageViews& views, QueryState& state, MarketSource& source);

}  // namespace zembrin
