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
#include "queries/StatusLine.h"
#include "store/FetchPolicy.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using live::LiveService;

// Holder-count reports read back from the store are capped at the live service's maximum.
constexpr int kHoldersReportsKept = live::kMaxHolderCountReports;

// A null window store has no reader, and callers then skip the stored path.
store::MarketStore* ReaderOf(WindowStore* store) {
  return store ? store->Reader() : nullptr;
}

// Keeps the last maxDays entries by dropping from the front; a negative maxDays keeps none. For
// example, 130 days with maxDays 120 drop the first 10.
live::FlowHistory Newest(live::FlowHistory history, int maxDays) {
  const auto excess = static_cast<std::ptrdiff_t>(history.days.size()) - std::max(maxDays, 0);
  if (excess > 0) history.days.erase(history.days.begin(), history.days.begin() + excess);
  return history;
}

}  // namespace

live::FlowHistory MergeFlowHistory(const live::FlowHistory& stored,
                                   const std::optional<Text>& newestClosedDay,
                                   const live::FlowHistory& fetched, int maxDays) {
  // Keyed by date text, so duplicate dates collapse and the result comes out in the date texts'
  // sort order.
  std::map<Text, live::FlowDay> byDate;
  for (const live::FlowDay& day : stored.days) byDate[day.date] = day;
  for (const live::FlowDay& day : fetched.days) {
    // With D the newest closed day, a fetched day at or before D that is already stored keeps its
    // stored figures. Later days, or days missing from the store, take the fetched figures.
    const bool final = newestClosedDay && day.date <= *newestClosedDay && byDate.contains(day.date);
    if (!final) byDate[day.date] = day;
  }
  live::FlowHistory merged;
  // An empty fetched name falls back to the stored one.
  merged.name = fetched.name.empty() ? stored.name : fetched.name;
  merged.days.reserve(byDate.size());
  for (auto& [date, day] : byDate) merged.days.push_back(std::move(day));
  return Newest(std::move(merged), maxDays);
}

QCoro::Task<HistoryAnswer> HistoryThroughStore(WindowStore* store, Text code,
                                               FetchAnswer<live::FlowHistory> fetch) {
  std::optional<store::StoredFlowHistory> stored;
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredFlowHistory> read =
        reader->LoadFlowHistory(code, kStoredHistoryDays);
    // Only a successful read with at least one day counts as stored. A failed or empty read
    // behaves as if nothing were stored.
    if (read.status.Ok() && !read.value.history.days.empty()) stored = std::move(read.value);
  }
  // Called only on paths where `stored` holds at least one day, which gives the mark its last
  // date.
  const auto markOf = [&] {
    return StoredMark{stored->history.days.back().date, stored->fetchedAt};
  };
  const long long now = store ? store->Now() : store::UnixNow();
  if (stored) {
    std::optional<store::ChinaTime> lastFetch;
    if (stored->fetchedAt) lastFetch = store::ChinaTimeAt(*stored->fetchedAt);
    // Stored history that HistoryNeedsFetch still finds fresh for the current China time is
    // answered without a fetch. A missing fetchedAt passes no last-fetch time.
    if (!store::HistoryNeedsFetch(stored->newestClosedDay, lastFetch, store::ChinaTimeAt(now))) {
      co_return HistoryAnswer{StoreOrigin::kStored, stored->history, markOf()};
    }
  }
  LiveAnswer<live::FlowHistory> answer;
  // An empty fetch function leaves the default answer, as if nothing had arrived.
  if (fetch) answer = co_await fetch();
  std::optional<live::FlowHistory> fetched = answer.value;
  // A fetched history with no days is treated as no fetch: it is neither saved nor merged.
  if (fetched && !fetched->days.empty()) {
    if (store) {
      // The save gets its own copies of the code, the history and the time, so it does not rely on
      // this coroutine's locals when it runs.
      store->Post([code = std::string(code), history = *fetched, now](store::MarketStore& s) {
        return s.SaveFlowHistory(code, history, now);
      });
    }
    // With nothing stored, the fetch alone is the answer, trimmed to kStoredHistoryDays.
    if (!stored) {
      co_return HistoryAnswer{
          StoreOrigin::kFetched, Newest(std::move(*fetched), kStoredHistoryDays), {}};
    }
    co_return HistoryAnswer{
        StoreOrigin::kFetched,
        MergeFlowHistory(stored->history, stored->newestClosedDay, *fetched, kStoredHistoryDays),
        {}};
  }
  // A failed or empty fetch falls back to the stored days, marked offline.
  if (stored) co_return HistoryAnswer{StoreOrigin::kOffline, stored->history, markOf()};
  // Nothing stored and nothing arrived: the default HistoryAnswer.
  if (!answer.arrived) co_return HistoryAnswer{};
  co_return HistoryAnswer{
      StoreOrigin::kFetched, fetched.value_or(live::FlowHistory{}), {}};  // "no data"
}

QCoro::Task<HistoryAnswer> FetchStoredHistory(LiveFetcher& fetcher, WindowStore* store, Text code,
                                              std::stop_token stop) {
  // Named: GCC 12 destroys a lambda converted to a parameter of a co_await's call twice.
  const FetchAnswer<live::FlowHistory> fetch = [&fetcher, code, stop] {
    const LiveService service = LiveService::kFlowHistory;
    return fetcher.Read(service, live::FlowHistoryUrl(fetcher.BaseOf(service), code), stop,
                        &live::ReadFlowHistory);
  };
  HistoryAnswer answer = co_await HistoryThroughStore(store, code, fetch);
  co_return answer;
}

LiveFlowTable HistoryTableOf(const HistoryAnswer& answer, int days) {
  LiveFlowTable table = LiveHistoryTable(answer.history, days);
  // On a link failure the page is reset to a default FlowPage, whatever LiveHistoryTable put
  // there.
  if (answer.origin == StoreOrigin::kLinkFailed) table.page = FlowPage{};
  return table;
}

QCoro::Task<StoredFlow> FetchFlowThroughStore(LiveFetcher& fetcher, WindowStore* store, Text code,
                                              FlowMode mode, int days, std::stop_token stop) {
  // Only the history mode goes through the store. Other modes are fetched live and reported as
  // fetched.
  if (mode != FlowMode::kHistory) {
    LiveFlowTable table = co_await FetchLiveFlow(fetcher, code, mode, days, stop);
    co_return StoredFlow{std::move(table), StoreOrigin::kFetched, {}};
  }
  const HistoryAnswer answer = co_await FetchStoredHistory(fetcher, store, code, stop);
  co_return StoredFlow{HistoryTableOf(answer, days), answer.origin, answer.mark};
}

// Unlike the history, holder counts ask the service first and read the store only when no reports
// came.
QCoro::Task<HolderCountsAnswer> HolderCountsThroughStore(
    WindowStore* store, Text code, FetchAnswer<std::vector<live::HolderCountReport>> fetch) {
  LiveAnswer<std::vector<live::HolderCountReport>> answer;
  if (fetch) answer = co_await fetch();
  std::optional<std::vector<live::HolderCountReport>> reports = answer.value;
  if (reports && !reports->empty()) {
    if (store) {
      store->Post([code = std::string(code), rows = *reports, now = store->Now()](
                      store::MarketStore& s) { return s.SaveHolderCounts(code, rows, now); });
    }
    co_return HolderCountsAnswer{StoreOrigin::kFetched, std::move(reports), {}};
  }
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredHolderCounts> read =
        reader->LoadHolderCounts(code, kHoldersReportsKept);
    if (read.status.Ok() && !read.value.reports.empty()) {
      // The mark uses the front report's end date and the store's fetch time.
      StoredMark mark{read.value.reports.front().endDate, read.value.fetchedAt};
      co_return HolderCountsAnswer{StoreOrigin::kOffline, std::move(read.value.reports),
                                   std::move(mark)};
    }
  }
  // A reply that was the service's answer stands, even without reports.
  co_return HolderCountsAnswer{
      reports ? StoreOrigin::kFetched : StoreOrigin::kLinkFailed, std::move(reports), {}};
}

QCoro::Task<HolderCountsAnswer> FetchStoredHolderCounts(LiveFetcher& fetcher, WindowStore* store,
                                                        Text code, std::stop_token stop) {
  const FetchAnswer<std::vector<live::HolderCountReport>> fetch = [&fetcher, code, stop] {
    const LiveService service = LiveService::kHolderCounts;
    return fetcher.Read(service, live::HolderCountsUrl(fetcher.BaseOf(service), code), stop,
                        &live::ReadHolderCounts);
  };
  HolderCountsAnswer answer = co_await HolderCountsThroughStore(store, code, fetch);
  co_return answer;
}

QCoro::Task<HolderViewAnswer> FetchStoredHolders(LiveFetcher& fetcher, WindowStore* store,
                                                 Text code, std::stop_token stop) {
  const auto reports = co_await FetchLiveHolderReports(fetcher, code, stop);
  const auto fetched = [&]() -> std::optional<HolderViewAnswer> {
    if (!reports) return std::nullopt;
    // A present answer unpacks into the newest date and the current and previous class rows.
    const auto& [newest, current, previous] = *reports;
    // Previous rows and then current rows are saved together, and only when the current set is
    // non-empty. The view is built from the fetch either way.
    if (store && !current.empty()) {
      std::vector<live::HolderClassRow> both = previous;
      both.insert(both.end(), current.begin(), current.end());
      store->Post([code = std::string(code), rows = std::move(both), now = store->Now()](
                      store::MarketStore& s) { return s.SaveHolderClasses(code, rows, now); });
    }
    return HolderViewAnswer{StoreOrigin::kFetched, LiveHolderViewOf(newest, current, previous), {}};
  }();
  if (fetched) co_return *fetched;
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredHolderClasses> read = reader->LoadHolderClasses(code);
    if (read.status.Ok() && !read.value.rows.empty()) {
      // The front row's report date serves as both the view's date and the offline mark. There are
      // no previous rows to compare against.
      const Text date = read.value.rows.front().reportDate;
      co_return HolderViewAnswer{StoreOrigin::kOffline, LiveHolderViewOf(date, read.value.rows, {}),
                                 StoredMark{date, read.value.fetchedAt}};
    }
  }
  // Neither a fetch nor a stored copy: a default answer.
  co_return HolderViewAnswer{};
}

QCoro::Task<SectorAnswer> SectorsThroughStore(WindowStore* store,
                                              FetchAnswer<std::vector<live::SectorFlowRow>> fetch) {
  LiveAnswer<std::vector<live::SectorFlowRow>> answer;
  if (fetch) answer = co_await fetch();
  std::optional<std::vector<live::SectorFlowRow>> rows = answer.value;
  if (rows && !rows->empty()) {
    if (store) {
      const long long now = store->Now();
      // The boards carry the time of their figures: after a close that is the trading day's.
      long long stamp = now;
      // Picks the row with the largest time, counting missing times as 0. `rows` is non-empty
      // here, so `newest` is a valid iterator.
      const auto newest = std::max_element(rows->begin(), rows->end(), [](auto& a, auto& b) {
        return a.time.value_or(0) < b.time.value_or(0);
      });
      // Falls back to now when no row carries a positive time.
      if (newest->time && *newest->time > 0) stamp = *newest->time;
      // The ranking is saved under the China calendar day of that stamp.
      store->Post([day = store::DateText(store::ChinaTimeAt(stamp)), ranking = *rows,
                   now](store::MarketStore& s) { return s.SaveSectorRanking(day, ranking, now); });
    }
    co_return SectorAnswer{StoreOrigin::kFetched, LiveSectorTableOf(rows), {}};
  }
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredSectorRanking> read = reader->LoadSectorRanking();
    if (read.status.Ok() && !read.value.rows.empty()) {
      co_return SectorAnswer{StoreOrigin::kOffline, LiveSectorTableOf(read.value.rows),
                             StoredMark{read.value.day, read.value.fetchedAt}};
    }
  }
  // With nothing usable and nothing stored, a reply that arrived counts as fetched (an empty
  // table). Otherwise the link failed.
  co_return SectorAnswer{answer.arrived ? StoreOrigin::kFetched : StoreOrigin::kLinkFailed,
                         LiveSectorTableOf(rows),
                         {}};
}

QCoro::Task<SectorAnswer> FetchStoredSectors(LiveFetcher& fetcher, WindowStore* store,
                                             std::stop_token stop) {
  const FetchAnswer<std::vector<live::SectorFlowRow>> fetch = [&fetcher, stop] {
    const LiveService service = LiveService::kSectorFlow;
    return fetcher.Read(service, live::SectorFlowUrl(fetcher.BaseOf(service)), stop,
                        &live::ReadSectorFlow);
  };
  SectorAnswer answer = co_await SectorsThroughStore(store, fetch);
  co_return answer;
}

Text OfflineCaption(const StoredMark& mark) {
  return JoinTexts(Gbk(u8"离线 截至 "), mark.day);
}

Text FetchedAtTip(const StoredMark& mark) {
  // No fetch time means no tooltip.
  if (!mark.fetchedAt) return {};
  return JoinTexts(Gbk(u8"数据获取于 "), store::DateTimeText(store::ChinaTimeAt(*mark.fetchedAt)));
}

void ShowStoreOrigin(MainForm& form, QueryState& state, WindowStore* store, StoreOrigin origin,
                     const StoredMark& mark) {
  if (form.Closed()) return;
  // Follows the same offline rule as NoteOrigin, then shows the status line and any store message
  // straight away.
  state.status.offline =
      origin == StoreOrigin::kOffline ? std::optional<StoredMark>(mark) : std::nullopt;
  ShowStatus(form, state.status);
  TellStoreNews(form, store);
}

void TellStoreNews(MainForm& form, WindowStore* store) {
  if (!store) return;
  // A message is taken only when a store exists, and an empty one shows no notice.
  const Text message = store->TakeMessage();
  if (!message.empty()) ShowNotice(form, message);
}

namespace {

// A live-only day range: the caption the combo box shows and the day count passed with the item.
struct LongRange {
  const char8_t* caption;
  int days;
};
constexpr LongRange kLongRanges[] = {{u8"120日流向", 120}, {u8"250日流向", 250}};
// The classic source offers exactly this many ranges. Live adds the long ones after them.
constexpr int kClassicRanges = 6;
constexpr int kSixtyDays = 5;  // the longest classic window's item

}  // namespace

void ShowDayRanges(MainForm& form, bool live) {
  ComboControl& combo = form.组合框1;
  if (live) {
    // Any count other than six is taken as already extended and left alone.
    if (combo.ItemCount() != kClassicRanges) return;  // already shown
    for (const LongRange& range : kLongRanges) combo.AddItem(Gbk(range.caption), range.days);
    return;
  }
  // A selected long range moves to the sixty-day item before the long items are removed, so the
  // selection does not point at a removed item.
  if (combo.CurrentSelection() >= kClassicRanges) combo.SetCurrentSelection(kSixtyDays);
  while (combo.ItemCount() > kClassicRanges) combo.RemoveItem(combo.ItemCount() - 1);
}

}  // namespace zembrin
