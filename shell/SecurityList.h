// SPDX-License-Identifier: GPL-3.0-or-later
// The securities the code box suggests: the stored listing at once, then, in the background,
// a newer one. The live source asks the listing service at most once a trading day and keeps
// what it reads in the store; the classic source takes the listing of its own site (the
// simulator by default) through the classic fetch and falls back on the stored one. Until any
// listing has arrived the box suggests nothing and takes six-digit codes as it always has.
//
// A listing is walked page by page in the background and never speaks on the status line. The
// walk believes a listing only when it adds up: every page states the same count, the distinct
// codes reach nine tenths of it, and a live listing is not far shorter than the stored one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include <qcoro/qcorotask.h>

#include "components/CodeCompleter.h"
#include "live/Records.h"
#include "search/SecurityIndex.h"
#include "sources/LiveFetch.h"
#include "text/Text.h"

namespace zembrin {

class WindowStore;

// A failed walk is walked again after this long, for as long as the session lasts: a network
// that was not up at start, or a host resting after a failure (its own rest is waited out by
// the fetch as well).
inline constexpr LiveMillis kListingRetryMillis = 5 * 60 * 1000;
// A listing with fewer distinct codes than this share of its own count lost pages on the way.
inline constexpr double kLeastShareOfOwnCount = 0.9;
// A live listing with fewer codes than this share of the stored one lost boards on the way (a
// parameter the service stopped honouring): about 5 400 codes are listed and a day's new
// listings and delistings move that by a handful.
inline constexpr double kLeastShareOfStored = 0.8;

// Page `page` (1-based) of a listing; nullopt when it could not be read.
using ListingPages =
    std::function<QCoro::Task<std::optional<live::SecurityPage>>(int page, std::stop_token stop)>;

// The listing service's pages through `fetcher`, quietly (the status line is the queries'),
// paced and backed off under the listing service's host; empty without a host for it.
ListingPages LiveListingPages(LiveFetcher& fetcher);
// The classic site's pages at `base` through the classic fetch, away from the live hosts.
ListingPages ClassicListingPages(Text base);

enum class WalkOutcome {
  kRead,     // the listing adds up
  kFailed,   // a page could not be read, or the first came empty: worth asking again later
  kRefused,  // the service answered, but not with a listing to believe
};

struct ListingWalk {
  WalkOutcome outcome = WalkOutcome::kFailed;
  std::vector<live::Security> securities;  // each code once, when read
};

// Every page of a listing, until one adds no code that the pages before did not have (past
// the end, or a service that ignores the page number) or the distinct codes reach the count.
// A page without a count, or with another count than the first page's, is refused; so is a
// listing short of kLeastShareOfOwnCount of its count or of kLeastShareOfStored of
// `storedCount` (0: nothing to compare with).
QCoro::Task<ListingWalk> WalkSecurityList(ListingPages pages, int storedCount,
                                          std::stop_token stop);

class SecurityList {
 public:
  // `clock` times the walk's second try.
  explicit SecurityList(LiveClock clock = SteadyLiveClock()) : clock_(std::move(clock)) {}

  const search::SecurityIndex& Index() const { return index_; }
  // The completer's rows for what the box holds.
  CompletionLookup Lookup() const;

  // Where the listing comes from: the live source (kept in `store`, which may be null and
  // outlives the walk) or the classic one, and how its pages are read.
  struct Sources {
    bool live = false;
    ListingPages pages;
    WindowStore* store = nullptr;
  };
  // Shows the stored listing and walks a newer one, stopping the walk under way (the source was
  // switched): only the newest walk changes the index. A walk that failed is walked again
  // every kListingRetryMillis until it is read or refused; a refused live walk is noted in the
  // store, so that it waits for the next trading day. The returned task ends with the walk;
  // nobody needs to wait for it.
  QCoro::Task<> Refresh(Sources sources);

 private:
  bool Current(std::uint64_t generation, const std::stop_token& stop) const {
    return generation == generation_ && !stop.stop_requested();
  }

  LiveClock clock_;
  search::SecurityIndex index_;
  std::stop_source walk_;
  std::uint64_t generation_ = 0;
};

}  // namespace zembrin
