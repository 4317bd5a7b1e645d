// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SecurityList.h"

#include <set>

#include "live/Readers.h"
#include "live/ServiceUrls.h"
#include "sources/WindowStore.h"
#include "store/FetchPolicy.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

constexpr int kMaxPages = live::kMaxListedSecurities / live::kSecurityListPageSize + 1;

QCoro::Task<std::optional<live::SecurityPage>> LivePage(LiveFetcher& fetcher, int page,
                                                        std::stop_token stop) {
  const Text base = fetcher.BaseOf(live::LiveService::kSecurityList);
  LiveAnswer<live::SecurityPage> answer = co_await fetcher.Read<live::SecurityPage>(
      live::LiveService::kSecurityList, live::SecurityListUrl(base, page), std::move(stop),
      &live::ReadSecurityPage, /*quiet=*/true);
  co_return std::move(answer.value);
}

QCoro::Task<std::optional<live::SecurityPage>> ClassicPage(Text base, int page,
                                                           std::stop_token stop) {
  FetchOptions options;
  options.stop = std::move(stop);
  co_return co_await FetchRead(live::SecurityListUrl(base, page), std::move(options),
                               &live::ReadSecurityPage);
}

bool ShortOf(std::size_t count, int whole, double share) {
  return static_cast<double>(count) < static_cast<double>(whole) * share;
}

}  // namespace

ListingPages LiveListingPages(LiveFetcher& fetcher) {
  if (fetcher.BaseOf(live::LiveService::kSecurityList).empty()) return {};
  return [&fetcher](int page, std::stop_token stop) {
    return LivePage(fetcher, page, std::move(stop));
  };
}

ListingPages ClassicListingPages(Text base) {
  if (base.empty()) return {};
  return [base = std::move(base)](int page, std::stop_token stop) {
    return ClassicPage(base, page, std::move(stop));
  };
}

QCoro::Task<ListingWalk> WalkSecurityList(ListingPages pages, int storedCount,
                                          std::stop_token stop) {
  ListingWalk walk;
  std::set<Text> codes;
  int total = 0;
  for (int page = 1; page <= kMaxPages; ++page) {
    std::optional<live::SecurityPage> read = co_await pages(page, stop);
    if (!read || stop.stop_requested()) co_return ListingWalk{WalkOutcome::kFailed, {}};
    if (read->rows.empty()) {
      // An empty first page is what a throttled service sends; past the last page, the end.
      if (page == 1) co_return ListingWalk{WalkOutcome::kFailed, {}};
      break;
    }
    // Each page states the count of the whole listing; without one, or with another than the
    // first page's, there is nothing to check the pages against.
    if (read->total <= 0 || (total != 0 && read->total != total)) {
      co_return ListingWalk{WalkOutcome::kRefused, {}};
    }
    total = read->total;
    const std::size_t before = codes.size();
    for (live::Security& security : read->rows) {
      if (codes.insert(security.code).second) walk.securities.push_back(std::move(security));
    }
    // A page that brings nothing new repeats one already read: the service ignores the page
    // number, and every further page would be the same.
    if (codes.size() == before || static_cast<int>(codes.size()) >= total) break;
  }
  // Broken rows left out of a page are allowed for by the share.
  if (ShortOf(codes.size(), total, kLeastShareOfOwnCount) ||
      ShortOf(codes.size(), storedCount, kLeastShareOfStored)) {
    co_return ListingWalk{WalkOutcome::kRefused, {}};
  }
  walk.outcome = WalkOutcome::kRead;
  co_return walk;
}

CompletionLookup SecurityList::Lookup() const {
  return [this](const Text& typed) {
    std::vector<CompletionRow> rows;
    for (search::Suggestion& found : index_.Lookup(typed)) {
      rows.push_back({std::move(found.code), std::move(found.name), std::move(found.initials)});
    }
    return rows;
  };
}

QCoro::Task<> SecurityList::Refresh(Sources sources) {
  walk_.request_stop();
  walk_ = std::stop_source();
  const std::stop_token stop = walk_.get_token();
  const std::uint64_t generation = ++generation_;

  std::optional<long long> storedAt;
  int storedCount = 0;
  WindowStore* store = sources.store;
  if (store != nullptr && store->Reader() != nullptr) {
    store::StoreRead<store::StoredSecurityList> stored = store->Reader()->LoadSecurityList();
    if (!stored.value.securities.empty()) {
      storedCount = CountOf(stored.value.securities);
      index_ = search::SecurityIndex(stored.value.securities);
      storedAt = stored.value.fetchedAt;
    }
  }
  const long long now = store != nullptr ? store->Now() : UnixNow();
  if (sources.live && !store::SecurityListNeedsFetch(storedAt, now)) co_return;
  if (!sources.pages) co_return;
  // The stored listing is the live one: a classic site's listing is not measured against it.
  const int measure = sources.live ? storedCount : 0;
  while (true) {
    ListingWalk walk = co_await WalkSecurityList(sources.pages, measure, stop);
    if (!Current(generation, stop)) co_return;
    const bool keep = sources.live && store != nullptr;
    if (walk.outcome == WalkOutcome::kRead) {
      index_ = search::SecurityIndex(walk.securities);
      if (keep) {
        store->Post([list = std::move(walk.securities), at = store->Now()](
                        store::MarketStore& market) { return market.SaveSecurityList(list, at); });
      }
      co_return;
    }
    if (walk.outcome == WalkOutcome::kRefused) {
      if (keep) {
        store->Post([at = store->Now()](store::MarketStore& market) {
          return market.KeepSecurityList(at);
        });
      }
      co_return;
    }
    if (!co_await clock_.wait(kListingRetryMillis, stop) || !Current(generation, stop)) {
      co_return;
    }
  }
}

}  // namespace zembrin
