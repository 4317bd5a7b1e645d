// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/StoredLive.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "live/HolderReports.h"
#include "live/SectorBoards.h"
#include "live/ServiceUrls.h"
#include "store/FetchPolicy.h"
#include "web/ReplyTape.h"

namespace zembrin {
namespace {

using live::LiveService;

// The store keeps as many holder-count reports as the service can give.
constexpr int kHoldersReportsKept = live::kMaxHolderCountReports;

// Every store read goes through here, so a null store simply reads nothing.
store::MarketStore* ReaderOf(WindowStore* store) {
  return store ? store->Reader() : nullptr;
}

// A negative `maxDays` counts as zero and drops every day. Days are oldest first, so the oldest
// go.
live::FlowHistory Newest(live::FlowHistory history, int maxDays) {
  const auto excess = static_cast<std::ptrdiff_t>(history.days.size()) - std::max(maxDays, 0);
  if (excess > 0) history.days.erase(history.days.begin(), history.days.begin() + excess);
  return history;
}

// The fetcher's readers take the body alone; the period picks the fields.
std::optional<live::SectorFlowPage> ReadTodayPage(std::string_view body) {
  return live::ReadSectorFlowPage(body, live::FlowPeriod::kToday);
}
std::optional<live::SectorFlowPage> ReadFiveDayPage(std::string_view body) {
  return live::ReadSectorFlowPage(body, live::FlowPeriod::kFiveDays);
}
std::optional<live::SectorFlowPage> ReadTenDayPage(std::string_view body) {
  return live::ReadSectorFlowPage(body, live::FlowPeriod::kTenDays);
}

using SectorPageReader = std::optional<live::SectorFlowPage> (*)(std::string_view);

// Any period other than five or ten days reads as today's page.
SectorPageReader SectorPageReaderOf(live::FlowPeriod period) {
  switch (period) {
    case live::FlowPeriod::kFiveDays:
      return &ReadFiveDayPage;
    case live::FlowPeriod::kTenDays:
      return &ReadTenDayPage;
    case live::FlowPeriod::kToday:
      break;
  }
  return &ReadTodayPage;
}

}  // namespace

// True means the store answers alone, without a fetch. Without a `fetchedAt`, both the last fetch
// and the day evidence stay empty, and the fetch policy decides from the closed day and the
// current time alone.
bool StoredDaysCurrent(const std::optional<Text>& newestClosedDay,
                       std::optional<long long> fetchedAt, const Text& newestStoredDay,
                       long long now) {
  // A run that records or replays asks the service every time: the tape then holds what a
  // replay will ask for, and a replay shows the tape, never what this machine kept.
  if (RepliesTaped()) return false;
  std::optional<ChinaTime> lastFetch;
  // The last fetch's newest day says whether today trades (market/Session.h).
  std::optional<DayEvidence> seen;
  if (fetchedAt) {
    lastFetch = ChinaTimeAt(*fetchedAt);
    seen = DayEvidence{newestStoredDay, *fetchedAt};
  }
  // HistoryNeedsFetch says whether to fetch, so the stored days are current exactly when it says
  // no.
  return !store::HistoryNeedsFetch(newestClosedDay, lastFetch, ChinaTimeAt(now), seen);
}

// Keeps the same rule as the candle merge: stored closed days win over fetched copies of the same
// date, and fetched open or new days replace the rest. Unlike the candles, the name falls back to
// the stored one when the fetch has none. The result is trimmed to the newest `maxDays`.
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

// Has the same shape as CandlesThroughStore, with no adjustment check and no second fetch. The
// store answers alone while StoredDaysCurrent holds, and it is the offline fallback when the fetch
// fails.
QCoro::Task<HistoryAnswer> HistoryThroughStore(WindowStore* store, Text code,
                                               FetchAnswer<live::FlowHistory> fetch) {
  std::optional<store::StoredFlowHistory> stored;
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredFlowHistory> read =
        reader->LoadFlowHistory(code, kStoredHistoryDays);
    if (read.status.Ok() && !read.value.history.days.empty()) stored = std::move(read.value);
  }
  const auto markOf = [&] {
    return StoredMark{stored->history.days.back().date, stored->fetchedAt};
  };
  const long long now = store ? store->Now() : UnixNow();
  if (stored && StoredDaysCurrent(stored->newestClosedDay, stored->fetchedAt,
                                  stored->history.days.back().date, now)) {
    co_return HistoryAnswer{StoreOrigin::kStored, stored->history, markOf()};
  }
  // Without a fetch, the answer stays default-constructed and the store alone decides what is
  // shown.
  LiveAnswer<live::FlowHistory> answer;
  if (fetch) answer = co_await fetch();
  std::optional<live::FlowHistory> fetched = answer.value;
  if (fetched && !fetched->days.empty()) {
    if (store) {
      // Saves the fetched history as it came, with the time of this query, not the merged one; the
      // store receives its own copy.
      store->Post([code = std::string(code), history = *fetched, now](store::MarketStore& s) {
        return s.SaveFlowHistory(code, history, now);
      });
    }
    // With nothing stored, the fetched days are only trimmed to the stored range.
    if (!stored) {
      co_return HistoryAnswer{
          StoreOrigin::kFetched, Newest(std::move(*fetched), kStoredHistoryDays), {}};
    }
    co_return HistoryAnswer{
        StoreOrigin::kFetched,
        MergeFlowHistory(stored->history, stored->newestClosedDay, *fetched, kStoredHistoryDays),
        {}};
  }
  // The fetch failed or came back empty, so the stored days are shown offline.
  if (stored) co_return HistoryAnswer{StoreOrigin::kOffline, stored->history, markOf()};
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

// Only a link failure gets the failure message. Stored, offline and fetched answers all become the
// day table, and an empty history there shows as no data.
FlowTable HistoryTableOf(const HistoryAnswer& answer, int days) {
  if (answer.origin == StoreOrigin::kLinkFailed) return LiveLinkFailedTable(FlowMode::kHistory);
  return LiveHistoryTable(answer.history, days);
}

// Only the history mode goes through the store. The real-time flow is fetched every time and
// carries an empty source note.
QCoro::Task<Sourced<FlowTable>> FetchFlowThroughStore(LiveFetcher& fetcher, WindowStore* store,
                                                      Text code, FlowMode mode, int days,
                                                      std::stop_token stop) {
  if (mode != FlowMode::kHistory) {
    FlowTable table = co_await FetchLiveRealTimeFlow(fetcher, code, stop);
    co_return Sourced<FlowTable>{std::move(table), {}};
  }
  const HistoryAnswer answer = co_await FetchStoredHistory(fetcher, store, code, stop);
  co_return Sourced<FlowTable>{HistoryTableOf(answer, days), {answer.origin, answer.mark}};
}

// Unlike the flow days, holder counts are always fetched first; the store is read only when the
// fetch gives no reports.
QCoro::Task<HolderCountsAnswer> HolderCountsThroughStore(
    WindowStore* store, Text code, FetchAnswer<std::vector<live::HolderCountReport>> fetch) {
  LiveAnswer<std::vector<live::HolderCountReport>> answer;
  if (fetch) answer = co_await fetch();
  std::optional<std::vector<live::HolderCountReport>> reports = answer.value;
  if (reports && !reports->empty()) {
    if (store) {
      // `now` is read when the save is posted and travels with it, together with a copy of the
      // reports.
      store->Post([code = std::string(code), rows = *reports, now = store->Now()](
                      store::MarketStore& s) { return s.SaveHolderCounts(code, rows, now); });
    }
    co_return HolderCountsAnswer{StoreOrigin::kFetched, std::move(reports), {}};
  }
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredHolderCounts> read =
        reader->LoadHolderCounts(code, kHoldersReportsKept);
    if (read.status.Ok() && !read.value.reports.empty()) {
      // The mark's date is the end date of the first report the store returns.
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

// On a reply, the previous report's rows are saved first and the current report's rows after them,
// but only when the current report has rows. Offline, the stored rows are passed as the current
// report with no previous one.
QCoro::Task<Sourced<HolderBarsTable>> FetchStoredHolders(LiveFetcher& fetcher, WindowStore* store,
                                                         Text code, std::stop_token stop) {
  const auto reports = co_await FetchLiveHolderReports(fetcher, code, stop);
  const auto fetched = [&]() -> std::optional<Sourced<HolderBarsTable>> {
    if (!reports) return std::nullopt;
    const auto& [newest, current, previous, incomplete] = *reports;
    if (store && !current.empty()) {
      std::vector<live::HolderClassRow> both = previous;
      both.insert(both.end(), current.begin(), current.end());
      store->Post([code = std::string(code), rows = std::move(both), now = store->Now()](
                      store::MarketStore& s) { return s.SaveHolderClasses(code, rows, now); });
    }
    HolderBarsTable table = LiveHolderBarsOf(newest, current, previous);
    table.dateNote = live::IncompleteReportNote(incomplete);
    return Sourced<HolderBarsTable>{std::move(table), {}};
  }();
  if (fetched) co_return *fetched;
  if (store::MarketStore* reader = ReaderOf(store)) {
    store::StoreRead<store::StoredHolderClasses> read = reader->LoadHolderClasses(code);
    if (read.status.Ok() && !read.value.rows.empty()) {
      const Text date = read.value.rows.front().reportDate;
      co_return Sourced<HolderBarsTable>{
          LiveHolderBarsOf(date, read.value.rows, {}),
          {StoreOrigin::kOffline, StoredMark{date, read.value.fetchedAt}}};
    }
  }
  // With neither a reply nor stored rows, the table is built from nothing and marked as a link
  // failure.
  co_return Sourced<HolderBarsTable>{LiveHolderBarsOf({}, {}, {}), {StoreOrigin::kLinkFailed, {}}};
}

// The newest day is the latest one in the fetch. The day before is the latest day strictly earlier
// than it, taken from the fetch or the store. Days compare by their first ten bytes, so the time
// of day is ignored, and among equal days the first one met is kept. Example: a fetch of today
// alone, with yesterday and today stored, gives today and then yesterday.
std::vector<live::StockScore> ScoresWithDayBefore(const std::vector<live::StockScore>& fetched,
                                                  const std::vector<live::StockScore>& stored) {
  const auto dayOf = [](const live::StockScore& score) { return LeftBytes(score.tradeDate, 10); };
  const live::StockScore* newest = nullptr;
  for (const live::StockScore& score : fetched) {
    if (newest == nullptr || dayOf(score) > dayOf(*newest)) newest = &score;
  }
  // An empty fetch gives no scores at all, even when days are stored.
  if (newest == nullptr) return {};
  const live::StockScore* before = nullptr;
  for (const auto* scores : {&fetched, &stored}) {
    for (const live::StockScore& score : *scores) {
      if (dayOf(score) < dayOf(*newest) && (before == nullptr || dayOf(score) > dayOf(*before))) {
        before = &score;
      }
    }
  }
  if (before == nullptr) return {*newest};
  return {*newest, *before};
}

// A failed or empty fetch gives an empty ClinicTable at once, without reading the store. The
// stored days are read before the new scores are posted for saving.
QCoro::Task<ClinicTable> ClinicThroughStore(WindowStore* store, Text code,
                                            FetchAnswer<std::vector<live::StockScore>> fetch) {
  LiveAnswer<std::vector<live::StockScore>> answer;
  if (fetch) answer = co_await fetch();
  if (!answer.value || answer.value->empty()) co_return ClinicTable{};
  std::vector<live::StockScore> stored;
  if (store::MarketStore* reader = ReaderOf(store)) {
    // Two days back reach the day before even when today's is stored already.
    store::StoreRead<store::StoredStockScores> read = reader->LoadStockScores(code, 2);
    if (read.status.Ok()) stored = std::move(read.value.days);
  }
  if (store) {
    store->Post([code = std::string(code), scores = *answer.value, now = store->Now()](
                    store::MarketStore& s) { return s.SaveStockScores(code, scores, now); });
  }
  co_return LiveClinicTableOf(ScoresWithDayBefore(*answer.value, stored));
}

QCoro::Task<ClinicTable> FetchStoredClinic(LiveFetcher& fetcher, WindowStore* store, Text code,
                                           std::stop_token stop) {
  const FetchAnswer<std::vector<live::StockScore>> fetch = [&fetcher, code, stop] {
    const LiveService service = LiveService::kStockScores;
    return fetcher.Read(service, live::StockScoresUrl(fetcher.BaseOf(service), code), stop,
                        &live::ReadStockScores);
  };
  ClinicTable table = co_await ClinicThroughStore(store, code, fetch);
  co_return table;
}

// The pager chooses each page and its size, and a zero page ends the walk. Only the first page
// decides whether a reply arrived, and a first page without a value ends the walk with no rows. A
// later failed page is handed to the pager as nullopt, and the pager reports whether the result is
// partial.
QCoro::Task<SectorWalk> WalkSectorPages(SectorPageFetch fetch) {
  SectorWalk walk;
  if (!fetch) co_return walk;
  live::SectorPager pager;
  for (int page = pager.NextPage(); page != 0; page = pager.NextPage()) {
    LiveAnswer<live::SectorFlowPage> answer = co_await fetch(page, pager.PageSize());
    if (page == 1) {
      walk.arrived = answer.arrived;
      if (!answer.value) co_return walk;
    }
    pager.Take(std::move(answer.value));
  }
  walk.rows = pager.Rows();
  walk.partial = pager.Partial();
  walk.total = pager.Total();
  co_return walk;
}

QCoro::Task<Sourced<SectorTable>> SectorsThroughStore(WindowStore* store, SectorChoice choice,
                                                      SectorPageFetch fetch) {
  const SectorWalk walk = co_await WalkSectorPages(std::move(fetch));
  // The store keeps one ranking a day: the list the classic board shows.
  const bool kept = choice == SectorChoice{};
  const std::optional<std::vector<live::SectorFlowRow>>& rows = walk.rows;
  if (rows && !rows->empty()) {
    bool partial = walk.partial;
    long long counted = walk.total.value_or(0);
    // A complete ranking with far fewer boards than the last stored one, by RankingShrank, is
    // treated as partial. The count shown is raised to the stored count.
    if (store::MarketStore* reader = ReaderOf(store); reader && kept && !partial) {
      store::StoreRead<store::StoredSectorRanking> last = reader->LoadSectorRanking();
      // This count is computed even from a failed read, but it is used only after the read's
      // status is checked.
      const long long lastBoards = CountOf(last.value.rows);
      if (last.status.Ok() && live::RankingShrank(CountOf(*rows), lastBoards)) {
        // Marked and not kept, so that the stored whole list is not replaced by the torso.
        partial = true;
        counted = std::max(counted, lastBoards);
      }
    }
    if (store && kept && !partial) {
      const long long now = store->Now();
      // The boards carry the time of their figures: after a close that is the trading day's.
      long long stamp = now;
      // `rows` is not empty here, so `max_element` points to a board. A board without a time
      // counts as zero.
      const auto newest = std::max_element(rows->begin(), rows->end(), [](auto& a, auto& b) {
        return a.time.value_or(0) < b.time.value_or(0);
      });
      // When no board has a positive time, the ranking is dated by the current time.
      if (newest->time && *newest->time > 0) stamp = *newest->time;
      // The day is the date in China time of the newest board's figures, so a ranking read after a
      // close is kept under its trading day.
      store->Post([day = DateText(ChinaTimeAt(stamp)), ranking = *rows,
                   now](store::MarketStore& s) { return s.SaveSectorRanking(day, ranking, now); });
    }
    SectorTable table = LiveSectorTableOf(rows);
    table.partial = partial;
    // A count outside 0 to kMostBelievableBoards is shown as zero. A missing total also gives
    // zero.
    table.boardsCounted = counted >= 0 && counted <= live::kMostBelievableBoards ? counted : 0;
    co_return Sourced<SectorTable>{std::move(table), {}};
  }
  // With no rows from the service, a stored ranking is shown offline, but only for the default
  // choice.
  if (store::MarketStore* reader = ReaderOf(store); reader && kept) {
    store::StoreRead<store::StoredSectorRanking> read = reader->LoadSectorRanking();
    if (read.status.Ok() && !read.value.rows.empty()) {
      co_return Sourced<SectorTable>{
          LiveSectorTableOf(read.value.rows),
          {StoreOrigin::kOffline, StoredMark{read.value.day, read.value.fetchedAt}}};
    }
  }
  // The rows here are either missing or empty, and LiveSectorTableOf turns them into the no-body
  // or too-few-boards table. The origin comes from whether the first page's reply arrived.
  co_return Sourced<SectorTable>{
      LiveSectorTableOf(rows),
      {walk.arrived ? StoreOrigin::kFetched : StoreOrigin::kLinkFailed, {}}};
}

// The reader follows the period, because a page's fields differ by period. The URL is optional and
// is passed to Read as it is.
QCoro::Task<Sourced<SectorTable>> FetchStoredSectors(LiveFetcher& fetcher, WindowStore* store,
                                                     std::stop_token stop, SectorChoice choice) {
  const SectorPageFetch fetch = [&fetcher, stop, choice](int page, int pageSize) {
    const LiveService service = LiveService::kSectorFlow;
    std::optional<Text> url =
        live::SectorRankingUrl(fetcher.BaseOf(service), choice.kind, choice.period, page, pageSize);
    return fetcher.Read(service, std::move(url), stop, SectorPageReaderOf(choice.period));
  };
  Sourced<SectorTable> answer = co_await SectorsThroughStore(store, choice, fetch);
  co_return answer;
}

}  // namespace zembrin
