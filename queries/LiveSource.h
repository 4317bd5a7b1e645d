// The page queries in live mode: each reads the controls it needs, fetches through the
// process's one LiveFetcher and writes the same controls as its classic counterpart, so that the
// handlers, the trend chart and the other pages do not know which source ran.
#pragma once

#include "components/MainForm.h"
#include "queries/LiveFetch.h"
#include "queries/WindowStore.h"

namespace zembrin {

// With a `store` the history, holder and sector pages are saved after each fetch and read from it
// when their service fails (marked offline on the status label).
// The flow grid, its summary, the quote strip and the trend grid's layout.
void QueryLiveCapitalFlow(MainForm& form, LiveFetcher& fetcher, WindowStore* store = nullptr);
// The quote strip alone, as the capital-flow query's last step; nothing when no station answers.
void QueryLiveQuote(MainForm& form, LiveFetcher& fetcher);
void QueryLiveSectorFlow(MainForm& form, LiveFetcher& fetcher, WindowStore* store = nullptr);
void QueryLiveStockClinic(MainForm& form, LiveFetcher& fetcher);
void QueryLiveHolderDetail(MainForm& form, LiveFetcher& fetcher, WindowStore* store = nullptr);
void QueryLiveRetailTrend(MainForm& form, LiveFetcher& fetcher, WindowStore* store = nullptr);

}  // namespace zembrin
