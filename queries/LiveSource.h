// SPDX-License-Identifier: GPL-3.0-or-later
// The page queries in live mode: each takes its ticket, reads the controls it needs, fetches
// through the process's one LiveFetcher and keeps and shows the same values as its classic
// counterpart, so that the handlers, the net-flow chart and the other pages do not know which
// source ran. A query superseded while it waits sends nothing more and writes nothing.
#pragma once

#include "components/MainForm.h"
#include "queries/LiveFetch.h"
#include "queries/QueryState.h"
#include "queries/WindowStore.h"

namespace zembrin {

// With a `store` the history, holder and sector pages are saved after each fetch and read from it
// when their service fails (marked offline on the status label).
// The flow grid, its summary, the quote strip and the trend grid's layout.
QCoro::Task<> QueryLiveCapitalFlow(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                                   WindowStore* store = nullptr);
// The quote strip, as the capital-flow query's last step under its ticket; nothing changes when
// no station answers. False when a newer capital-flow query started meanwhile.
QCoro::Task<bool> QueryLiveQuote(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                                 QueryTicket ticket);
QCoro::Task<> QueryLiveSectorFlow(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                                  WindowStore* store = nullptr);
QCoro::Task<> QueryLiveStockClinic(MainForm& form, QueryState& state, LiveFetcher& fetcher);
QCoro::Task<> QueryLiveHolderDetail(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                                    WindowStore* store = nullptr);
QCoro::Task<> QueryLiveRetailTrend(MainForm& form, QueryState& state, LiveFetcher& fetcher,
                                   WindowStore* store = nullptr);

}  // namespace zembrin
