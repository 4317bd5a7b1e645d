// SPDX-License-Identifier: GPL-3.0-or-later
// What one refresh of the watchlist learnt of its codes, as plain numbers: the live batch
// service and the classic quote station both answer with these, and the watchlist's grid and
// the alert rules read them.
#pragma once

#include <optional>
#include <vector>

#include "text/Text.h"

namespace zembrin {

using Figure = std::optional<double>;

// One code as a refresh found it. Amounts in yuan, percentages as numbers of per cent.
struct WatchQuote {
  Text code;  // six digits
  Text name;  // GBK
  Figure price, changePercent;
  Figure mainNet, mainPercent, superLargeNet, largeNet, mediumNet, smallNet;
  Figure superLargePercent, largePercent, mediumPercent, smallPercent;
  Figure mainNet5Day;
  std::optional<long long> time;  // unix seconds of the quote, as the service stamps it
  bool operator==(const WatchQuote&) const = default;
};

// What one refresh brought. A code asked for that is in neither list was in a request that
// failed or in a reply that left it out: its row keeps what it had and is marked stale.
struct WatchBatch {
  std::vector<WatchQuote> quotes;
  std::vector<Text> unknown;  // codes the service answered it does not know
  bool failed = false;        // some request got no answer at all
};

}  // namespace zembrin
