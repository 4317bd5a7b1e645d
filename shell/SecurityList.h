// SPDX-License-Identifier: GPL-3.0-or-later
// The securities the code box suggests: the stored listing at once, then, in the background,
// a newer one. The live source asks the listing service at most once a trading day and keeps
// what it reads in the store; the classic source takes the listing of its own site (the
// simulator by default) and falls back on the stored one. Until any listing has arrived the
// box suggests nothing and takes six-digit codes as it always has.
#pragma once

#include <optional>
#include <stop_token>
#include <vector>

#include <qcoro/qcorotask.h>

#include "components/CodeCompleter.h"
#include "live/Records.h"
#include "search/SecurityIndex.h"
#include "text/Text.h"

namespace zembrin {

class LiveFetcher;
class WindowStore;

// Every page of the listing at `base`, paced by `fetcher` as the listing service; nullopt when a
// page fails, the service stops short of its own total, or it lists nothing at all.
QCoro::Task<std::optional<std::vector<live::Security>>> FetchSecurityList(LiveFetcher& fetcher,
                                                                          Text base,
                                                                          std::stop_token stop);

class SecurityList {
 public:
  const search::SecurityIndex& Index() const { return index_; }
  // The completer's rows for what the box holds.
  CompletionLookup Lookup() const;

  // Where the listing comes from: the live source (its own host, kept in `store`) or the
  // classic one (`classicBase`). `fetcher` and `store` (may be null) outlive the load.
  struct Sources {
    bool live = false;
    Text classicBase;
    WindowStore* store = nullptr;
  };
  QCoro::Task<> Load(LiveFetcher& fetcher, Sources sources, std::stop_token stop = {});

 private:
  search::SecurityIndex index_;
};

}  // namespace zembrin
