// SPDX-License-Identifier: GPL-3.0-or-later
// The chart page's values: candles through the local store (one whole fetch, then only the days
// that can be missing, and a new series when a dividend moves the forward-adjusted prices), the
// flow and the minutes joined to them without inventing zeros, and what the label and the CSV
// say of a day.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <map>

#include "pages/KlineDays.h"
#include "sources/StoredCandles.h"
#include "tests/store/StoreFixture.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using store::ChinaSeconds;

// Open, high and low are fixed offsets from close, so a day's prices change only through close.
// Volume is fixed at 1000.
live::DailyCandle Candle(const char* date, double close) {
  live::DailyCandle day;
  day.date = date;
  day.open = close - 0.1;
  day.close = close;
  day.high = close + 0.2;
  day.low = close - 0.3;
  day.volume = 1000;
  return day;
}

std::vector<Text> Dates(const live::CandleHistory& history) {
  std::vector<Text> dates;
  for (const live::DailyCandle& day : history.days) dates.push_back(day.date);
  return dates;
}

// The count covers the weekdays after the newest stored day up to today, plus that stored day
// again. With Friday stored and today a Monday, that is Friday and Monday, 2 days. A week behind
// gives the earlier Friday plus five weekdays, 6. Nothing stored, an unparsable date, a stored day
// after today, or a gap too long for kMostKlineDays all give kMostKlineDays.
TEST(CandleDaysToAsk, AsksTheWeekdaysSinceTheNewestStoredDayAndThatDayAgain) {
  const struct {
    const char* name;
    std::optional<Text> newest;
    const char* today;
    int asked;
  } cases[] = {
      {"nothing stored", std::nullopt, "2026-12-11", kMostKlineDays},
      {"today stored, open", "2026-12-11", "2026-12-11", 1},
      {"Friday stored, Monday", "2026-12-11", "2026-12-14", 2},
      {"a week behind", "2026-12-04", "2026-12-11", 6},
      {"two years behind", "2024-12-11", "2026-12-11", kMostKlineDays},
      {"no date stored", "junk", "2026-12-11", kMostKlineDays},
      {"a stored day after today", "2026-12-12", "2026-12-11", kMostKlineDays},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CandleDaysToAsk(row.newest, row.today), row.asked);
  }
}

class StoredCandles : public store::TempFolder {
 protected:
  // The store's clock reads the fixture's now, so each test moves time by assigning to now.
  std::unique_ptr<WindowStore> Open() {
    WindowStoreOptions options;
    options.now = [this] { return now; };
    return std::make_unique<WindowStore>(store::StoreLocation{true, File("market.sqlite"), {}},
                                         std::move(options));
  }
  // The service: the newest `days` of what it holds, each call counted with what it asked.
  CandleFetch Service() {
    // The fake service keeps held in a map ordered by date text. It returns at most the newest
    // `days`, dropping the oldest from the front, and records each request in asked. When serving
    // is false it returns a default LiveAnswer, meaning nothing arrived.
    return [this](int days) -> QCoro::Task<LiveAnswer<live::CandleHistory>> {
      asked.push_back(days);
      if (!serving) co_return LiveAnswer<live::CandleHistory>{};
      live::CandleHistory history;
      for (const auto& [date, day] : held) history.days.push_back(day);
      // The difference is signed, so a request for more days than are held gives a negative excess
      // and nothing is erased.
      const auto excess = static_cast<std::ptrdiff_t>(history.days.size()) - days;
      if (excess > 0) history.days.erase(history.days.begin(), history.days.begin() + excess);
      co_return LiveAnswer<live::CandleHistory>{true, std::move(history)};
    };
  }
  CandleAnswer Ask(WindowStore* store) {
    // waitFor runs the coroutine to completion, so each Ask is one finished query for code 600000
    // with forward-adjusted prices.
    return QCoro::waitFor(
        CandlesThroughStore(store, "600000", live::PriceAdjust::kForward, Service()));
  }
  // Holding a date that is already held replaces that day, which is how the tests change a day's
  // prices after it was served.
  void Hold(const char* date, double close) { held[date] = Candle(date, close); }

  long long now = 0;
  bool serving = true;
  std::map<Text, live::DailyCandle> held;
  std::vector<int> asked;
};

// The clock starts on a Friday at 17:00, after the close, so the first query has nothing stored
// and asks for kMostKlineDays.
TEST_F(StoredCandles, AWholeFetchOnceThenOnlyTheDaysThatCanBeMissing) {
  Hold("2026-12-09", 10.0);
  Hold("2026-12-10", 10.5);
  Hold("2026-12-11", 11.0);
  now = ChinaSeconds(2026, 12, 11, 17, 0);  // Friday, closed
  auto store = Open();
  const CandleAnswer first = Ask(store.get());
  EXPECT_EQ(first.origin, StoreOrigin::kFetched);
  EXPECT_EQ(Dates(first.history), (std::vector<Text>{"2026-12-09", "2026-12-10", "2026-12-11"}));
  // Flushing after a fetch lets the later queries, and the raw count below, see the saved days.
  store->Flush();

  // Over the weekend nothing can have closed: the store answers alone.
  now = ChinaSeconds(2026, 12, 13, 10, 0);
  const CandleAnswer weekend = Ask(store.get());
  EXPECT_EQ(weekend.origin, StoreOrigin::kStored);
  EXPECT_EQ(weekend.history.days, first.history.days);
  EXPECT_EQ(weekend.mark.day, "2026-12-11");

  // Monday after the close: Friday again (to compare) and Monday; a late change to Friday's
  // unadjusted-looking prices within a fen is the same price and keeps the stored day.
  Hold("2026-12-11", 11.004);
  Hold("2026-12-14", 11.5);
  now = ChinaSeconds(2026, 12, 14, 17, 0);
  const CandleAnswer monday = Ask(store.get());
  // The weekend query asked nothing. Monday's query asks for 2 days, Friday to compare and Monday
  // itself.
  EXPECT_EQ(asked, (std::vector<int>{kMostKlineDays, 2}));
  EXPECT_EQ(Dates(monday.history),
            (std::vector<Text>{"2026-12-09", "2026-12-10", "2026-12-11", "2026-12-14"}));
  EXPECT_DOUBLE_EQ(monday.history.days[2].close, 11.0) << "a closed day is final";
  store->Flush();
  store::RawConnection raw(File("market.sqlite"));
  // Reading the candle_days table through its own connection shows that all four days were saved
  // as closed.
  EXPECT_EQ(raw.Integer("SELECT count(*) FROM candle_days WHERE closed = 1"), 4);
}

// The Monday re-ask returns Friday at 10.0 against the stored 11.0, more than a fen apart. That
// mismatch sends a third, whole request, and the new series replaces the stored one.
TEST_F(StoredCandles, ADividendThatMovedTheStoredDaysBringsTheWholeSeriesAgain) {
  Hold("2026-12-10", 10.0);
  Hold("2026-12-11", 11.0);
  now = ChinaSeconds(2026, 12, 11, 17, 0);
  auto store = Open();
  Ask(store.get());
  store->Flush();

  // Monday goes ex-dividend: every earlier forward-adjusted price is a yuan lower.
  Hold("2026-12-10", 9.0);
  Hold("2026-12-11", 10.0);
  Hold("2026-12-14", 10.2);
  now = ChinaSeconds(2026, 12, 14, 17, 0);
  const CandleAnswer moved = Ask(store.get());
  EXPECT_EQ(asked, (std::vector<int>{kMostKlineDays, 2, kMostKlineDays}));
  ASSERT_EQ(Dates(moved.history), (std::vector<Text>{"2026-12-10", "2026-12-11", "2026-12-14"}));
  EXPECT_DOUBLE_EQ(moved.history.days[0].close, 9.0);
  store->Flush();

  // Later the same evening the store answers alone and holds the moved series.
  now = ChinaSeconds(2026, 12, 14, 20, 0);
  const CandleAnswer stored = Ask(store.get());
  EXPECT_EQ(stored.origin, StoreOrigin::kStored);
  EXPECT_EQ(stored.history.days, moved.history.days) << "the store holds the new series";
}

// During the session every query asks the service. With nothing stored a failure is kLinkFailed.
// Once a fetch is stored, a failure 600 seconds later is kOffline: the stored days are returned,
// with the time of the fetch that saved them.
TEST_F(StoredCandles, WhatStandsInWhenTheServiceFails) {
  Hold("2026-12-11", 11.0);
  now = ChinaSeconds(2026, 12, 11, 14, 0);  // in session: always asks
  serving = false;
  auto store = Open();
  EXPECT_EQ(Ask(store.get()).origin, StoreOrigin::kLinkFailed);
  serving = true;
  Ask(store.get());
  store->Flush();
  serving = false;
  now += 600;
  const CandleAnswer offline = Ask(store.get());
  EXPECT_EQ(offline.origin, StoreOrigin::kOffline);
  EXPECT_EQ(Dates(offline.history), (std::vector<Text>{"2026-12-11"}));
  EXPECT_EQ(offline.mark.fetchedAt, ChinaSeconds(2026, 12, 11, 14, 0));
}

// Candles are matched to flow days by date. A candle with no flow day, and a flow day sent without
// figures, both leave mainNet as nullopt and keep the candle's own prices.
TEST(JoinCandlesWithFlow, ADayWithoutFlowIsAGapNeverAZero) {
  live::CandleHistory candles{
      "", {Candle("2026-12-09", 10), Candle("2026-12-10", 11), Candle("2026-12-11", 12)}, 0};
  live::FlowHistory flow;
  flow.name = Gbk(u8"浦发银行");
  live::FlowDay tenth;
  tenth.date = "2026-12-10";
  tenth.mainNet = -2.5e7;
  tenth.superLargeNet = 1e6;
  live::FlowDay eleventh;
  eleventh.date = "2026-12-11";  // the service sent the day without figures
  flow.days = {tenth, eleventh};
  const KlineChart chart = JoinCandlesWithFlow(candles, flow);
  EXPECT_EQ(chart.name, Gbk(u8"浦发银行"));
  ASSERT_EQ(chart.days.size(), 3u);
  EXPECT_EQ(chart.days[0].chart.mainNet, std::nullopt);
  EXPECT_EQ(chart.days[1].chart.mainNet, -2.5e7);
  EXPECT_EQ(chart.days[1].superLargeNet, 1e6);
  EXPECT_EQ(chart.days[2].chart.mainNet, std::nullopt);
  EXPECT_DOUBLE_EQ(chart.days[2].chart.close, 12);
}

// Minutes are matched by their whole stamp, so 09:32 of another day does not fill this day's
// 09:32. The chart's day comes from the stamps, and each minute keeps only its time of day.
TEST(JoinMinutesWithFlow, MatchesEachMinuteByItsStamp) {
  live::TrendDay prices;
  prices.previousClose = 10;
  for (const char* time : {"2026-12-11 09:30", "2026-12-11 09:31", "2026-12-11 09:32"}) {
    live::TrendMinute minute;
    minute.time = time;
    minute.price = 10.1;
    minute.average = 10.05;
    prices.minutes.push_back(minute);
  }
  std::vector<live::FlowMinute> flow(2);
  flow[0].time = "2026-12-11 09:31";
  flow[0].mainNet = 5e5;
  flow[1].time = "2026-12-10 09:32";  // another day's minute is not this one
  flow[1].mainNet = 7e5;
  const IntradayChart chart = JoinMinutesWithFlow(prices, flow);
  EXPECT_EQ(chart.day, "2026-12-11");
  ASSERT_EQ(chart.minutes.size(), 3u);
  EXPECT_EQ(chart.minutes[1].time, "09:31");
  EXPECT_EQ(chart.minutes[0].mainNet, std::nullopt);
  EXPECT_EQ(chart.minutes[1].mainNet, 5e5);
  EXPECT_EQ(chart.minutes[2].mainNet, std::nullopt);
}

// The expected texts put the volume of 123456 as 12.35 with a 10,000 unit, the main net of
// -2.3456e8 as -2.3 in the 100,000,000 unit, and the super-large 4.5e6 as 450. Each missing figure
// becomes "--". A divergence mark other than kNone adds a tag at the end.
TEST(KlineInfoText, SaysTheDayInTheLiveScreensUnits) {
  KlineDay day;
  day.chart = {"2026-12-11", 10.0, 10.5, 9.8, 10.2, 123456.0, -2.3456e8};
  day.changePercent = 2.0;
  day.superLargeNet = 4.5e6;
  KlineDay bare = day;
  bare.chart.mainNet.reset();
  bare.superLargeNet.reset();
  bare.chart.volume.reset();
  bare.changePercent = -1.5;
  const struct {
    const char* name;
    const KlineDay* day;
    Divergence mark;
    std::u8string_view text;
  } cases[] = {
      {"a whole day", &day, Divergence::kNone,
       u8"2026-12-11  开 10.00  高 10.50  低 9.80  收 10.20  涨跌 +2.00%  量 12.35万手  "
       u8"主力净流入 -2.3亿  超大单净额 450万"},
      {"a marked day", &day, Divergence::kFellOnInflow,
       u8"2026-12-11  开 10.00  高 10.50  低 9.80  收 10.20  涨跌 +2.00%  量 12.35万手  "
       u8"主力净流入 -2.3亿  超大单净额 450万  背离"},
      {"a day without flow or volume", &bare, Divergence::kNone,
       u8"2026-12-11  开 10.00  高 10.50  低 9.80  收 10.20  涨跌 -1.50%  量 --  "
       u8"主力净流入 --  超大单净额 --"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The GBK text is converted to UTF-8, and the u8 literal is copied byte for byte into a
    // std::string so that the two can be compared.
    EXPECT_EQ(GbkToUtf8(KlineInfoText(*row.day, row.mark)),
              std::string(reinterpret_cast<const char*>(row.text.data()), row.text.size()));
  }
}

// The first row holds the headers, then one row follows per day. Figures are written as plain
// yuan, unscaled, so the main net is -25000000. A missing figure is an empty cell, and column 9
// carries the divergence tag only for marked days.
TEST(KlineCsvRows, PlainNumbersAndEmptyCellsForMissingFigures) {
  KlineDay day;
  day.chart = {"2026-12-11", 10.0, 10.5, 9.8, 10.2, 1234.0, -2.5e7};
  day.changePercent = 2.0;
  KlineDay gap = day;
  gap.chart.date = "2026-12-14";
  gap.chart.mainNet.reset();
  const std::vector<KlineDay> days{day, gap};
  // The marks run parallel to the days, one per day in the same order.
  const std::vector<Divergence> marks{Divergence::kRoseOnOutflow, Divergence::kNone};
  const auto rows = KlineCsvRows(days, marks);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(GbkToUtf8(rows[0][7]), "主力净流入(元)");
  EXPECT_EQ(rows[1], (std::vector<Text>{"2026-12-11", "10.00", "10.50", "9.80", "10.20", "2.00",
                                        "1234", "-25000000", "", Gbk(u8"背离")}));
  EXPECT_EQ(rows[2][7], "") << "a missing flow day is no zero";
  EXPECT_EQ(rows[2][9], "");
}

}  // namespace
}  // namespace zembrin
