// SPDX-License-Identifier: GPL-3.0-or-later
// The live source's pages without a store, waited for: what a window with the store off shows.
#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

#include "queries/LiveFetch.h"
#include "queries/LiveViews.h"
#include "queries/StoredLive.h"

namespace zembrin::testing {

inline std::optional<LiveHolderView> StorelessHolders(LiveFetcher& fetcher, const Text& code) {
  return QCoro::waitFor(FetchStoredHolders(fetcher, nullptr, code)).view;
}

inline std::optional<LiveRetailTrend> StorelessRetailTrend(LiveFetcher& fetcher, const Text& code) {
  const HolderCountsAnswer counts = QCoro::waitFor(FetchStoredHolderCounts(fetcher, nullptr, code));
  if (!counts.reports) return std::nullopt;
  return LiveRetailTrendOf(*counts.reports);
}

inline LiveSectorTable StorelessSectors(LiveFetcher& fetcher) {
  return QCoro::waitFor(FetchStoredSectors(fetcher, nullptr)).table;
}

}  // namespace zembrin::testing
