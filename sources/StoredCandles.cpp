// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/StoredCandles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "live/Readers.h"
#include "live/ServiceUrls.h"
#include "market/ChinaTime.h"
#include "sources/LiveMarketSource.h"
#include "sources/StoredLive.h"

namespace zembrin {
namespace {

using live::LiveService;

// Reads a date by fixed positions, so only the length of ten is checked and the separators are
// not. A month or day out of range, such as a thirtieth of February, fails `ymd.ok()` and gives
// nullopt.
std::optional<std::chrono::sys_days> DayOf(std::string_view date) {
  if (date.size() != 10) return std::nullopt;
  const std::chrono::year_month_day ymd{
      std::chrono::year{TextToInteger(date.substr(0, 4))},
      std::chrono::month{static_cast<unsigned>(TextToInteger(date.substr(5, 2)))},
      std::chrono::day{static_cast<unsigned>(TextToInteger(date.substr(8, 2)))}};
  if (!ymd.ok()) return std::nullopt;
  return std::chrono::sys_days{ymd};
}

// Prices the service rounds to the fen: a smaller difference is the same price.
bool SamePrices(const live::DailyCandle& a, const live::DailyCandle& b) {
  // Prices rounded to the fen differ by 0.01 or more, so a gap under 0.006 only comes from
  // rounding. 10.00 against 10.004 is the same price; 10.00 against 10.01 is not.
  const auto same = [](double x, double y) { return std::fabs(x - y) < 0.006; };
  return same(a.open, b.open) && same(a.close, b.close) && same(a.high, b.high) &&
         same(a.low, b.low);
}

// Days are oldest first, so erasing from the front keeps the newest kMostKlineDays. With three
// days too many, the first three go; a shorter history passes unchanged.
live::CandleHistory Newest(live::CandleHistory history) {
  const auto excess = static_cast<std::ptrdiff_t>(history.days.size()) - kMostKlineDays;
  if (excess > 0) history.days.erase(history.days.begin(), history.days.begin() + excess);
  return history;
}

// Stored closed days stay as they are; a fetched day replaces any other (today's open day).
live::CandleHistory MergeCandles(const store::StoredCandles& stored,
                                 const live::CandleHistory& fetched) {
  // Keyed by the date text, which sorts as the dates do, so the merged days come out oldest first.
  // Stored days go in first so that fetched ones can overwrite them.
  std::map<Text, live::DailyCandle> byDate;
  for (const live::DailyCandle& day : stored.days) byDate[day.date] = day;
  for (const live::DailyCandle& day : fetched.days) {
    // A fetched day is skipped only when the store holds that date and it is on or before the
    // newest closed day. A later day, or a closed date the store lacks, is taken from the fetch.
    // With closed days through day D, a fetched D keeps the stored prices and a fetched D+1
    // replaces the stored one.
    const bool final =
        stored.newestClosedDay && day.date <= *stored.newestClosedDay && byDate.contains(day.date);
    if (!final) byDate[day.date] = day;
  }
  live::CandleHistory merged;
  // The name always comes from the fetch, even when it is empty.
  merged.name = fetched.name;
  for (auto& [date, day] : byDate) merged.days.push_back(std::move(day));
  return Newest(std::move(merged));
}

// Whether a fetched day contradicts a stored closed one.
bool AdjustmentMoved(const store::StoredCandles& stored, const live::CandleHistory& fetched) {
  // Without a closed day no stored day is final, so no fetched day can contradict one.
  if (!stored.newestClosedDay) return false;
  std::map<Text, const live::DailyCandle*> byDate;
  for (const live::DailyCandle& day : stored.days) byDate[day.date] = &day;
  for (const live::DailyCandle& day : fetched.days) {
    // Days after the newest closed one were still open when stored, so their prices may differ
    // without the adjustment having moved.
    if (day.date > *stored.newestClosedDay) continue;
    const auto found = byDate.find(day.date);
    if (found != byDate.end() && !SamePrices(*found->second, day)) return true;
  }
  return false;
}

// Keeps the last five bytes, the hours and minutes of a stamp that ends with them. A stamp shorter
// than five bytes is kept whole.
Text TimeOfDay(const Text& stamp) {
  return stamp.size() >= 5 ? stamp.substr(stamp.size() - 5) : stamp;
}

}  // namespace

// The whole range is asked for when nothing is stored, when either date is unreadable, or when the
// stored day is after today. Example: with the newest stored day a Friday and today the following
// Monday, Saturday and Sunday are skipped and Monday counts, so one weekday is found and two
// candles are asked for.
int CandleDaysToAsk(const std::optional<Text>& newestStored, std::string_view today) {
  if (!newestStored) return kMostKlineDays;
  const std::optional<std::chrono::sys_days> from = DayOf(*newestStored);
  const std::optional<std::chrono::sys_days> to = DayOf(today);
  if (!from || !to || *from > *to) return kMostKlineDays;
  int weekdays = 0;
  for (std::chrono::sys_days at = *from + std::chrono::days{1}; at <= *to;
       at += std::chrono::days{1}) {
    // `iso_encoding` numbers Monday 1 through Sunday 7, so Monday to Friday count. Holidays are
    // counted too, which only asks for a few more days than trade.
    if (std::chrono::weekday{at}.iso_encoding() <= 5) ++weekdays;
    if (weekdays >= kMostKlineDays) return kMostKlineDays;
  }
  // The +1 asks again for the newest stored day, which AdjustmentMoved compares. When today is the
  // stored day, no weekday is found and one candle is asked for.
  return std::min(kMostKlineDays, weekdays + 1);
}

// A null store works: nothing is read or saved, and UnixNow gives the time. A contradiction is
// checked only on a partial fetch, because a whole-range fetch is already what a contradiction
// would ask for.
QCoro::Task<CandleAnswer> CandlesThroughStore(WindowStore* store, Text code,
                                              live::PriceAdjust adjust, CandleFetch fetch) {
  std::optional<store::StoredCandles> stored;
  if (store::MarketStore* reader = store ? store->Reader() : nullptr) {
    store::StoreRead<store::StoredCandles> read = reader->LoadCandles(code, adjust, kMostKlineDays);
    // A failed read and an empty series both count as nothing stored, so `stored` always holds at
    // least one day, which `markOf` relies on.
    if (read.status.Ok() && !read.value.days.empty()) stored = std::move(read.value);
  }
  const auto markOf = [&] { return StoredMark{stored->days.back().date, stored->fetchedAt}; };
  const long long now = store ? store->Now() : UnixNow();
  if (stored && StoredDaysCurrent(stored->newestClosedDay, stored->fetchedAt,
                                  stored->days.back().date, now)) {
    co_return CandleAnswer{StoreOrigin::kStored, {{}, stored->days, 0}, markOf()};
  }
  // Without a fetch the answer is the default one, whose origin is kLinkFailed.
  if (!fetch) co_return CandleAnswer{};
  const int asked =
      stored ? CandleDaysToAsk(stored->days.back().date, ChinaDateOf(now)) : kMostKlineDays;
  LiveAnswer<live::CandleHistory> answer = co_await fetch(asked);
  bool replaceAll = false;
  // When the second, whole-range fetch fails or comes back empty, the first answer stands and is
  // merged as usual, so the stored closed days stay.
  if (stored && answer.value && AdjustmentMoved(*stored, *answer.value) && asked < kMostKlineDays) {
    LiveAnswer<live::CandleHistory> whole = co_await fetch(kMostKlineDays);
    if (whole.value && !whole.value->days.empty()) {
      answer = std::move(whole);
      replaceAll = true;
    }
  }
  std::optional<live::CandleHistory> fetched = answer.value;
  if (fetched && !fetched->days.empty()) {
    if (store) {
      // Passes `replaceAll` to SaveCandles with the fetched days as they came, not the merged
      // ones. The code is captured as a std::string so that the posted work holds its own copy.
      store->Post([code = std::string(code), adjust, days = fetched->days, now,
                   replaceAll](store::MarketStore& s) {
        return s.SaveCandles(code, adjust, days, now, replaceAll);
      });
    }
    // After a whole-range fetch, the stored days are left out of the answer, so it matches the
    // series the save replaces.
    if (!stored || replaceAll) {
      co_return CandleAnswer{StoreOrigin::kFetched, Newest(std::move(*fetched)), {}};
    }
    co_return CandleAnswer{StoreOrigin::kFetched, MergeCandles(*stored, *fetched), {}};
  }
  // The fetch failed or gave no days while days are stored, so the stored days are shown, marked
  // offline with their newest date and fetch time.
  if (stored) {
    co_return CandleAnswer{StoreOrigin::kOffline, {{}, stored->days, 0}, markOf()};
  }
  // With nothing stored, a reply that never arrived is a link failure. A reply that arrived but
  // gave no days is kFetched with an empty history, which reads as no data.
  if (!answer.arrived) co_return CandleAnswer{};
  co_return CandleAnswer{StoreOrigin::kFetched, fetched.value_or(live::CandleHistory{}), {}};
}

// The fetch captures `fetcher` by reference, so the fetcher must outlive this task. The day count
// asked for comes from CandlesThroughStore, which may call the fetch twice.
QCoro::Task<CandleAnswer> FetchStoredCandles(LiveFetcher& fetcher, WindowStore* store, Text code,
                                             live::PriceAdjust adjust, std::stop_token stop) {
  // Named: GCC 12 destroys a lambda converted to a parameter of a co_await's call twice.
  const CandleFetch fetch = [&fetcher, code, adjust, stop](int days) {
    const LiveService service = LiveService::kDailyCandles;
    return fetcher.Read(service, live::DailyCandlesUrl(fetcher.BaseOf(service), code, adjust, days),
                        stop, &live::ReadDailyCandles);
  };
  CandleAnswer answer = co_await CandlesThroughStore(store, code, adjust, fetch);
  co_return answer;
}

// The result follows the candles: a flow day without a candle of the same date is dropped. The
// name falls back to the flow's name when the candles carry none.
KlineChart JoinCandlesWithFlow(const live::CandleHistory& candles, const live::FlowHistory& flow) {
  std::map<Text, const live::FlowDay*> flowByDate;
  for (const live::FlowDay& day : flow.days) flowByDate[day.date] = &day;
  KlineChart chart;
  chart.name = candles.name.empty() ? flow.name : candles.name;
  chart.days.reserve(candles.days.size());
  for (const live::DailyCandle& candle : candles.days) {
    KlineDay day;
    day.chart.date = candle.date;
    day.chart.open = candle.open;
    day.chart.high = candle.high;
    day.chart.low = candle.low;
    day.chart.close = candle.close;
    day.chart.volume = candle.volume;
    day.changePercent = candle.changePercent;
    // A day without flow leaves `mainNet` and `superLargeNet` at KlineDay's defaults.
    if (const auto found = flowByDate.find(candle.date); found != flowByDate.end()) {
      day.chart.mainNet = found->second->mainNet;
      day.superLargeNet = found->second->superLargeNet;
    }
    chart.days.push_back(std::move(day));
  }
  return chart;
}

// Minutes are matched on the full stamp text, so the flow's stamps must equal the price stamps
// byte for byte.
IntradayChart JoinMinutesWithFlow(const live::TrendDay& prices,
                                  const std::vector<live::FlowMinute>& flow) {
  std::map<Text, live::Figure> flowByTime;
  for (const live::FlowMinute& minute : flow) flowByTime[minute.time] = minute.mainNet;
  IntradayChart chart;
  chart.name = prices.name;
  chart.previousClose = prices.previousClose;
  // The chart's day is the first ten bytes of the first minute's stamp.
  if (!prices.minutes.empty()) chart.day = LeftBytes(prices.minutes.front().time, 10);
  for (const live::TrendMinute& trend : prices.minutes) {
    IntradayMinute minute;
    minute.time = TimeOfDay(trend.time);
    minute.price = trend.price;
    minute.average = trend.average;
    // Looks up the full stamp, not the shortened `minute.time`, since the map is keyed by full
    // stamps.
    if (const auto found = flowByTime.find(trend.time); found != flowByTime.end()) {
      minute.mainNet = found->second;
    }
    chart.minutes.push_back(std::move(minute));
  }
  return chart;
}

// This base answer and the one below are what a source without charts gives. The live source
// overrides both.
QCoro::Task<std::optional<Sourced<KlineChart>>> MarketSource::Kline(Text /*code*/,
                                                                    live::PriceAdjust /*adjust*/,
                                                                    std::stop_token /*stop*/) {
  co_return std::nullopt;
}

QCoro::Task<std::optional<Sourced<IntradayChart>>> MarketSource::Intraday(
    Text /*code*/, std::stop_token /*stop*/) {
  co_return std::nullopt;
}

// Candles and flow are fetched one after the other. The note's origin and mark come from the
// candles alone, so a failed flow fetch only leaves the days without bars.
QCoro::Task<std::optional<Sourced<KlineChart>>> LiveMarketSource::Kline(Text code,
                                                                        live::PriceAdjust adjust,
                                                                        std::stop_token stop) {
  const CandleAnswer candles = co_await FetchStoredCandles(fetcher_, store_, code, adjust, stop);
  // A stopped query answers an empty chart rather than nullopt, so it never reads as a source
  // without charts. The flow fetch is not started.
  if (stop.stop_requested()) co_return Sourced<KlineChart>{};
  // The bars are the stored flow days: asked only when a day can be missing there too.
  const HistoryAnswer flow = co_await FetchStoredHistory(fetcher_, store_, code, stop);
  co_return Sourced<KlineChart>{JoinCandlesWithFlow(candles.history, flow.history),
                                {candles.origin, candles.mark}};
}

// When prices are missing, the chart is empty: kFetched if a reply arrived, otherwise kLinkFailed.
// A missing flow reply only leaves every minute without main net.
QCoro::Task<std::optional<Sourced<IntradayChart>>> LiveMarketSource::Intraday(
    Text code, std::stop_token stop) {
  const LiveService prices = LiveService::kPriceMinutes;
  const LiveAnswer<live::TrendDay> trends = co_await fetcher_.Read(
      prices, live::TrendsUrl(fetcher_.BaseOf(prices), code), stop, &live::ReadTrends);
  if (stop.stop_requested()) co_return Sourced<IntradayChart>{};
  const LiveService flowService = LiveService::kFlowMinutes;
  const LiveAnswer<std::vector<live::FlowMinute>> flow =
      co_await fetcher_.Read(flowService, live::FlowMinutesUrl(fetcher_.BaseOf(flowService), code),
                             stop, &live::ReadFlowMinutes);
  if (!trends.value) {
    co_return Sourced<IntradayChart>{
        {}, {trends.arrived ? StoreOrigin::kFetched : StoreOrigin::kLinkFailed, {}}};
  }
  co_return Sourced<IntradayChart>{
      JoinMinutesWithFlow(*trends.value, flow.value.value_or(std::vector<live::FlowMinute>{})), {}};
}

}  // namespace zembrin
