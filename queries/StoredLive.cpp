// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/StoredLive.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "components/MainForm.h"
#include "components/Notice.h"
#include "live/ServiceUrls.h"
#include "store/FetchPolicy.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using live::LiveService;

constexpr int kHoldersReportsKept = live::kMaxHolderCountReports;

store::MarketStore* ReaderOf(WindowStore* store) {
  return store ? store->Reader() : nullptr;
}

live::FlowHistory Newest(live::FlowHistory history, int maxDays) {
  const auto excess = static_cast<std::ptrdiff_t>(history.days.size()) - std::max(maxDays, 0);
  if (excess > 0) history.days.erase(history.days.begin(), history.days.begin() + excess);
  return history;
}

}  // namespace

live::FlowHistory MergeFlowHistory(const live::FlowHistory& stored,
                                   const std::optional<Text>& newestClosedDay,
                                   const live::FlowHistory& fetched, int maxDays) {
  std::map<Text, live::FlowDay> byDate;
  for (const live::FlowDay& day : stored.days) byDate[day.date] = day;
  for (const live::FlowDay& day : fetched.days) {
    const bool final = newestClosedDay && day.date <= *newestClosedDay && byDate.contains(day.date);
    if (!final) byDate[day.date] = day;
  }
  live::FlowHistory merged;
  merged.name = fetched.name.empty() ? stored.name : fetched.name;
  merged.days.reserve(byDate.size());
  for (auto& [date, day] : byDate) merged.days.push_back(std::move(day));
  return Newest(std::move(merged), maxDays);
}

HistoryAnswer HistoryThroughStore(WindowStore* store, std::string_view code,
                                  const FetchReply& fetch) {
  std::optional<store::StoredFlowHistory> stored;
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredFlowHistory> read =
        reader->LoadFlowHistory(code, kStoredHistoryDays);
    if (read.status.Ok() && !read.value.history.days.empty()) stored = std::move(read.value);
  }
  const auto markOf = [&] {
    return StoredMark{stored->history.days.back().date, stored->fetchedAt};
  };
  const long long now = store ? store->Now() : store::UnixNow();
  if (stored) {
    std::optional<store::ChinaTime> lastFetch;
    if (stored->fetchedAt) lastFetch = store::ChinaTimeAt(*stored->fetchedAt);
    if (!store::HistoryNeedsFetch(stored->newestClosedDay, lastFetch, store::ChinaTimeAt(now))) {
      return {StoreOrigin::kStored, stored->history, markOf()};
    }
  }
  const Bytes body = fetch ? fetch() : Bytes();
  std::optional<live::FlowHistory> fetched;
  if (!body.empty()) fetched = live::ReadFlowHistory(body);
  if (fetched && !fetched->days.empty()) {
    if (store) {
      store->Post([code = std::string(code), history = *fetched, now](store::MarketStore& s) {
        return s.SaveFlowHistory(code, history, now);
      });
    }
    if (!stored)
      return {StoreOrigin::kFetched, Newest(std::move(*fetched), kStoredHistoryDays), {}};
    return {
        StoreOrigin::kFetched,
        MergeFlowHistory(stored->history, stored->newestClosedDay, *fetched, kStoredHistoryDays),
        {}};
  }
  if (stored) return {StoreOrigin::kOffline, stored->history, markOf()};
  if (body.empty()) return {};
  return {StoreOrigin::kFetched, fetched.value_or(live::FlowHistory{}), {}};  // "no data"
}

HistoryAnswer FetchStoredHistory(LiveFetcher& fetcher, WindowStore* store, std::string_view code,
                                 const Superseded& superseded) {
  return HistoryThroughStore(store, code, [&] {
    const LiveService service = LiveService::kFlowHistory;
    return fetcher.Fetch(service, live::FlowHistoryUrl(fetcher.BaseOf(service), code), superseded);
  });
}

LiveFlowTable HistoryTableOf(const HistoryAnswer& answer, int days) {
  LiveFlowTable table = LiveHistoryTable(answer.history, days);
  if (answer.origin == StoreOrigin::kLinkFailed) table.page = FlowPage{};
  return table;
}

StoredFlow FetchFlowThroughStore(LiveFetcher& fetcher, WindowStore* store, std::string_view code,
                                 FlowMode mode, int days, const Superseded& superseded) {
  if (mode != FlowMode::kHistory) {
    return {FetchLiveFlow(fetcher, code, mode, days, superseded), StoreOrigin::kFetched, {}};
  }
  const HistoryAnswer answer = FetchStoredHistory(fetcher, store, code, superseded);
  return {HistoryTableOf(answer, days), answer.origin, answer.mark};
}

HolderCountsAnswer HolderCountsThroughStore(WindowStore* store, std::string_view code,
                                            const FetchReply& fetch) {
  const Bytes body = fetch ? fetch() : Bytes();
  std::optional<std::vector<live::HolderCountReport>> reports;
  if (!body.empty()) reports = live::ReadHolderCounts(body);
  if (reports && !reports->empty()) {
    if (store) {
      store->Post([code = std::string(code), rows = *reports, now = store->Now()](
                      store::MarketStore& s) { return s.SaveHolderCounts(code, rows, now); });
    }
    return {StoreOrigin::kFetched, std::move(reports), {}};
  }
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredHolderCounts> read =
        reader->LoadHolderCounts(code, kHoldersReportsKept);
    if (read.status.Ok() && !read.value.reports.empty()) {
      StoredMark mark{read.value.reports.front().endDate, read.value.fetchedAt};
      return {StoreOrigin::kOffline, std::move(read.value.reports), std::move(mark)};
    }
  }
  // A reply that was the service's answer stands, even without reports.
  return {reports ? StoreOrigin::kFetched : StoreOrigin::kLinkFailed, std::move(reports), {}};
}

HolderCountsAnswer FetchStoredHolderCounts(LiveFetcher& fetcher, WindowStore* store,
                                           std::string_view code, const Superseded& superseded) {
  return HolderCountsThroughStore(store, code, [&] {
    const LiveService service = LiveService::kHolderCounts;
    return fetcher.Fetch(service, live::HolderCountsUrl(fetcher.BaseOf(service), code), superseded);
  });
}

HolderViewAnswer FetchStoredHolders(LiveFetcher& fetcher, WindowStore* store, std::string_view code,
                                    const Superseded& superseded) {
  const auto fetched = [&]() -> std::optional<HolderViewAnswer> {
    const auto reports = FetchLiveHolderReports(fetcher, code, superseded);
    if (!reports) return std::nullopt;
    const auto& [newest, current, previous] = *reports;
    if (store && !current.empty()) {
      std::vector<live::HolderClassRow> both = previous;
      both.insert(both.end(), current.begin(), current.end());
      store->Post([code = std::string(code), rows = std::move(both), now = store->Now()](
                      store::MarketStore& s) { return s.SaveHolderClasses(code, rows, now); });
    }
    return HolderViewAnswer{StoreOrigin::kFetched, LiveHolderViewOf(newest, current, previous), {}};
  }();
  if (fetched) return *fetched;
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredHolderClasses> read = reader->LoadHolderClasses(code);
    if (read.status.Ok() && !read.value.rows.empty()) {
      const Text date = read.value.rows.front().reportDate;
      return {StoreOrigin::kOffline, LiveHolderViewOf(date, read.value.rows, {}),
              StoredMark{date, read.value.fetchedAt}};
    }
  }
  return {};
}

SectorAnswer SectorsThroughStore(WindowStore* store, const FetchReply& fetch) {
  const Bytes body = fetch ? fetch() : Bytes();
  std::optional<std::vector<live::SectorFlowRow>> rows;
  if (!body.empty()) rows = live::ReadSectorFlow(body);
  if (rows && !rows->empty()) {
    if (store) {
      const long long now = store->Now();
      // The boards carry the time of their figures: after a close that is the trading day's.
      long long stamp = now;
      const auto newest = std::max_element(rows->begin(), rows->end(), [](auto& a, auto& b) {
        return a.time.value_or(0) < b.time.value_or(0);
      });
      if (newest->time && *newest->time > 0) stamp = *newest->time;
      store->Post([day = store::DateText(store::ChinaTimeAt(stamp)), ranking = *rows,
                   now](store::MarketStore& s) { return s.SaveSectorRanking(day, ranking, now); });
    }
    return {StoreOrigin::kFetched, LiveSectorTableOf(rows), {}};
  }
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredSectorRanking> read = reader->LoadSectorRanking();
    if (read.status.Ok() && !read.value.rows.empty()) {
      return {StoreOrigin::kOffline, LiveSectorTableOf(read.value.rows),
              StoredMark{read.value.day, read.value.fetchedAt}};
    }
  }
  return {
      body.empty() ? StoreOrigin::kLinkFailed : StoreOrigin::kFetched, LiveSectorTableOf(rows), {}};
}

SectorAnswer FetchStoredSectors(LiveFetcher& fetcher, WindowStore* store,
                                const Superseded& superseded) {
  return SectorsThroughStore(store, [&] {
    const LiveService service = LiveService::kSectorFlow;
    return fetcher.Fetch(service, live::SectorFlowUrl(fetcher.BaseOf(service)), superseded);
  });
}

Text OfflineCaption(const StoredMark& mark) {
  return JoinTexts(Gbk(u8"离线 截至 "), mark.day);
}

Text FetchedAtTip(const StoredMark& mark) {
  if (!mark.fetchedAt) return {};
  return JoinTexts(Gbk(u8"数据获取于 "), store::DateTimeText(store::ChinaTimeAt(*mark.fetchedAt)));
}

void ShowStoreOrigin(MainForm& form, WindowStore* store, StoreOrigin origin,
                     const StoredMark& mark) {
  if (form.Closed()) return;
  if (origin == StoreOrigin::kOffline) {
    form.标签_通道显示.SetCaption(OfflineCaption(mark));
    form.标签_通道显示.SetToolTip(FetchedAtTip(mark));
  } else {
    form.标签_通道显示.SetToolTip({});
  }
  TellStoreNews(form, store);
}

void TellStoreNews(MainForm& form, WindowStore* store) {
  if (!store) return;
  const Text message = store->TakeMessage();
  if (!message.empty()) ShowNotice(form, message);
}

namespace {

struct LongRange {
  const char8_t* caption;
  int days;
};
constexpr LongRange kLongRanges[] = {{u8"120日流向", 120}, {u8"250日流向", 250}};
constexpr int kClassicRanges = 6;
constexpr int kSixtyDays = 5;  // the longest classic window's item

}  // namespace

void ShowDayRanges(MainForm& form, bool live) {
  ComboControl& combo = form.组合框1;
  if (live) {
    if (combo.ItemCount() != kClassicRanges) return;  // already shown
    for (const LongRange& range : kLongRanges) combo.AddItem(Gbk(range.caption), range.days);
    return;
  }
  if (combo.CurrentSelection() >= kClassicRanges) combo.SetCurrentSelection(kSixtyDays);
  while (combo.ItemCount() > kClassicRanges) combo.RemoveItem(combo.ItemCount() - 1);
}

}  // namespace zembrin
