// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SecurityList.h"

#include "live/Readers.h"
#include "live/ServiceUrls.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "store/FetchPolicy.h"

namespace zembrin {
namespace {

constexpr int kMaxPages = live::kMaxListedSecurities / live::kSecurityListPageSize + 1;

}  // namespace

QCoro::Task<std::optional<std::vector<live::Security>>> FetchSecurityList(LiveFetcher& fetcher,
                                                                          Text base,
                                                                          std::stop_token stop) {
  std::vector<live::Security> securities;
  int total = 0;
  for (int page = 1; page <= kMaxPages; ++page) {
    const std::optional<Text> url = live::SecurityListUrl(base, page);
    LiveAnswer<live::SecurityPage> answer = co_await fetcher.Read<live::SecurityPage>(
        live::LiveService::kSecurityList, url, stop, &live::ReadSecurityPage);
    if (!answer.value) co_return std::nullopt;
    if (page == 1) total = answer.value->total;
    if (answer.value->rows.empty()) break;
    for (live::Security& security : answer.value->rows) securities.push_back(std::move(security));
    if (CountOf(securities) >= total) break;
  }
  // A listing that stops well short of its own count lost pages on the way: the stored one is
  // the better list then. Broken rows left out of a page are allowed for.
  if (securities.empty() || CountOf(securities) < total * 9 / 10) co_return std::nullopt;
  co_return securities;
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

QCoro::Task<> SecurityList::Load(LiveFetcher& fetcher, Sources sources, std::stop_token stop) {
  std::optional<long long> storedAt;
  if (sources.store != nullptr && sources.store->Reader() != nullptr) {
    store::StoreRead<store::StoredSecurityList> stored =
        sources.store->Reader()->LoadSecurityList();
    if (!stored.value.securities.empty()) {
      index_ = search::SecurityIndex(stored.value.securities);
      storedAt = stored.value.fetchedAt;
    }
  }
  if (sources.live && !store::SecurityListNeedsFetch(
                          storedAt, sources.store != nullptr ? sources.store->Now() : UnixNow())) {
    co_return;
  }
  const Text base =
      sources.live ? fetcher.BaseOf(live::LiveService::kSecurityList) : sources.classicBase;
  if (base.empty()) co_return;
  std::optional<std::vector<live::Security>> fetched =
      co_await FetchSecurityList(fetcher, base, stop);
  if (!fetched || stop.stop_requested()) co_return;
  index_ = search::SecurityIndex(*fetched);
  if (sources.live && sources.store != nullptr) {
    const long long now = sources.store->Now();
    sources.store->Post([list = std::move(*fetched), now](store::MarketStore& market) {
      return market.SaveSecurityList(list, now);
    });
  }
}

}  // namespace zembrin
