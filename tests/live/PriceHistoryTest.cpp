// SPDX-License-Identifier: GPL-3.0-or-later
// The daily candles and the session's minutes: addresses, the columns read, and candles that
// cannot be real dropped one by one with the rest kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "live/PriceHistory.h"
#include "text/Gbk.h"

namespace zembrin::live {
namespace {

// Checks the daily-candle and intraday-trend readers and the addresses they are fetched from. The
// URL builders map a stock code to its market and hold the day count in range. ReadDailyCandles
// keeps real candles in date order and counts and logs the rows it drops. ReadTrends reads each
// minute's price, average, volume and amount. Reply, GoodDay and Day build the replies and the
// candles they should read to.
TEST(PriceHistoryUrls, AskTheirFieldsForOneStock) {
  struct Case {
    const char* name;
    std::optional<Text> url;
    std::optional<Text> expected;
  };
  // The market prefix follows the code: 600519 and 600000 get 1, while 000001, 920001 and 300750
  // get 0. A trailing slash on the base is dropped, and the day count is held to 1 through 250,
  // with 250 by default. A code such as "60000&" or "ABCDEF" gives no address.
  const Case cases[] = {
      {"forward adjusted by default", DailyCandlesUrl("http://h:1/", "600519"),
       "http://h:1/api/qt/stock/kline/get?secid=1.600519&klt=101&fqt=1&lmt=250&end=20500101"
       "&fields1=f1,f2,f3,f4,f5,f6&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61"},
      {"unadjusted, 60 days, Shenzhen",
       DailyCandlesUrl("http://h:1", "000001", PriceAdjust::kNone, 60),
       "http://h:1/api/qt/stock/kline/get?secid=0.000001&klt=101&fqt=0&lmt=60&end=20500101"
       "&fields1=f1,f2,f3,f4,f5,f6&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61"},
      {"days brought into range", DailyCandlesUrl("h", "920001", PriceAdjust::kForward, 10000),
       "h/api/qt/stock/kline/get?secid=0.920001&klt=101&fqt=1&lmt=250&end=20500101"
       "&fields1=f1,f2,f3,f4,f5,f6&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61"},
      {"no days asks for one", DailyCandlesUrl("h", "600000", PriceAdjust::kForward, 0),
       "h/api/qt/stock/kline/get?secid=1.600000&klt=101&fqt=1&lmt=1&end=20500101"
       "&fields1=f1,f2,f3,f4,f5,f6&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61"},
      {"candles of a bad code", DailyCandlesUrl("h", "60000&"), std::nullopt},
      {"trends", TrendsUrl("http://h:1/", "300750"),
       "http://h:1/api/qt/stock/trends2/get?secid=0.300750&ndays=1&iscr=0"
       "&fields1=f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f11,f12,f13&fields2=f51,f52,f53,f54,f55,f56,f57,"
       "f58"},
      {"trends of a bad code", TrendsUrl("h", "ABCDEF"), std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.url, row.expected);
  }
}

// date, open, close, high, low, volume, amount, amplitude, change %, change, turnover
const std::string kGoodRow =
    "2024-06-18,10.00,10.50,10.80,9.90,123456,129876543.00,9.00,5.00,0.50,1.23";

// The candle that kGoodRow should read to, its figures in the column order above.
DailyCandle GoodDay() {
  return {"2024-06-18", 10.00, 10.50, 10.80, 9.90, 123456, 129876543.00, 9.00, 5.00, 0.50, 1.23};
}

// Only the date and prices are set. The other figures keep the default, which must equal what a
// dash reads to, as the dashes case checks.
DailyCandle Day(const char* date, double open, double close, double high, double low) {
  DailyCandle day;
  day.date = date;
  day.open = open;
  day.close = close;
  day.high = high;
  day.low = low;
  return day;
}

std::string Reply(std::initializer_list<std::string> rows) {
  std::string klines;
  // Each row becomes a JSON string in the klines array. The name is UTF-8 in the reply, and the
  // reader is expected to give it back in GBK.
  for (const std::string& row : rows) klines += (klines.empty() ? "\"" : ",\"") + row + "\"";
  return R"({"rc":0,"data":{"code":"600519","market":1,"name":"贵州茅台","klines":[)" + klines +
         "]}}";
}

TEST(ReadDailyCandles, ReadsEachColumnAndDropsWhatIsNoCandle) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<DailyCandle> days;
    int dropped;
  };
  // A row is dropped when its prices are zero, negative, missing or inconsistent (high below low,
  // or open or close outside the high-to-low range). It is also dropped when its date is
  // impossible or not after the last kept date: 06-17 after 06-18 goes, while the 06-19 after it
  // stays.
  const Case cases[] = {
      {"one good day", Reply({kGoodRow}), {GoodDay()}, 0},
      {"dashes leave the figures empty",
       Reply({"2024-06-18,10,10.5,10.8,9.9,-,-,-,-,-,-"}),
       {Day("2024-06-18", 10, 10.5, 10.8, 9.9)},
       0},
      {"high below low", Reply({"2024-06-17,10,10,9,11", kGoodRow}), {GoodDay()}, 1},
      {"close above the high", Reply({"2024-06-17,10,11,10.5,9.5", kGoodRow}), {GoodDay()}, 1},
      {"close below the low", Reply({"2024-06-17,10,9,10.5,9.5", kGoodRow}), {GoodDay()}, 1},
      {"open outside the range", Reply({"2024-06-17,12,10,10.5,9.5", kGoodRow}), {GoodDay()}, 1},
      {"zero price", Reply({"2024-06-17,0,0,0,0", kGoodRow}), {GoodDay()}, 1},
      {"negative price", Reply({"2024-06-17,-1,-1,-1,-1", kGoodRow}), {GoodDay()}, 1},
      {"price missing", Reply({"2024-06-17,10,-,10.5,9.5", kGoodRow}), {GoodDay()}, 1},
      {"no market day", Reply({"2024-13-01,10,10,10,10", kGoodRow}), {GoodDay()}, 1},
      {"a date repeated", Reply({kGoodRow, "2024-06-18,10,10,10,10"}), {GoodDay()}, 1},
      {"a date going back",
       Reply({kGoodRow, "2024-06-17,10,10,10,10", "2024-06-19,10,10,10,10"}),
       {GoodDay(), Day("2024-06-19", 10, 10, 10, 10)},
       1},
      {"a flat day is a candle",
       Reply({"2024-06-18,10,10,10,10"}),
       {Day("2024-06-18", 10, 10, 10, 10)},
       0},
      {"rows not text", R"({"data":{"klines":[5,null,{"a":1}]}})", {}, 3},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::optional<CandleHistory> history = ReadDailyCandles(row.body);
    ASSERT_TRUE(history.has_value());
    EXPECT_EQ(history->days, row.days);
    EXPECT_EQ(history->dropped, row.dropped);
  }
}

TEST(ReadDailyCandles, TellsAnAnswerFromNone) {
  struct Case {
    const char* name;
    std::string body;
    std::optional<CandleHistory> expected;
  };
  // A reply with a name but no rows is still an answer. Null or missing data, a body that is not
  // JSON and a cut-short body give none.
  const Case cases[] = {
      {"name read", Reply({}), CandleHistory{Gbk(u8"贵州茅台"), {}, 0}},
      {"no klines", R"({"data":{"name":"x"}})", CandleHistory{"x", {}, 0}},
      {"null data", R"({"rc":0,"data":null})", std::nullopt},
      {"no data", R"({"rc":102})", std::nullopt},
      {"not JSON", "<html>502</html>", std::nullopt},
      {"cut short", Reply({kGoodRow}).substr(0, 60), std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadDailyCandles(row.body), row.expected);
  }
}

TEST(ReadDailyCandles, CutsAHugeReplyToItsNewestDays) {
  std::string klines;
  for (int i = 0; i < 10000; ++i) {
    // Ten thousand distinct days, increasing: 28 a month from 1995 on.
    const int year = 1995 + i / (28 * 12), month = 1 + i / 28 % 12, day = 1 + i % 28;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    klines += std::string(klines.empty() ? "\"" : ",\"") + date + ",10,10,10,10\"";
  }
  const std::optional<CandleHistory> history =
      ReadDailyCandles(R"({"data":{"klines":[)" + klines + "]}}");
  ASSERT_TRUE(history.has_value());
  // Only the newest kMaxCandleDays are kept, still oldest first.
  ASSERT_EQ(CountOf(history->days), kMaxCandleDays);
  EXPECT_EQ(history->days.back().date, "2024-10-04");  // the last row sent
  EXPECT_LT(history->days.front().date, history->days.back().date);
}

TEST(ReadDailyCandles, SaysOncePerReplyWhatItDropped) {
  std::ostringstream log;
  // std::clog is pointed at the test's buffer and restored before the check, so later output goes
  // back to its own stream.
  std::streambuf* const saved = std::clog.rdbuf(log.rdbuf());
  ReadDailyCandles(Reply({"2024-06-17,10,10,9,11", "2024-06-16,0,0,0,0", kGoodRow}));
  ReadDailyCandles(Reply({kGoodRow}));
  std::clog.rdbuf(saved);
  // The first reply gives one line naming the count, the first dropped row and its reason. The
  // clean second reply logs nothing.
  EXPECT_EQ(log.str(),
            "zembrin: daily candles: dropped 2 rows that are no candle, first \"2024-06-17\" "
            "(high below low)\n");
}

TEST(ReadTrends, ReadsPriceAndAverageOfEachMinute) {
  struct Case {
    const char* name;
    std::string body;
    std::optional<TrendDay> expected;
  };
  const Text name = Gbk(u8"宁德时代");
  // Price is the third column and average the eighth, with volume and amount the sixth and
  // seventh. The previous close comes from preClose, or from prePrice when preClose is absent, and
  // is read from a string too. A zero price, average or previous close reads as empty, while zero
  // volume and amount stay 0. Rows without a date, or with hour 25, are dropped.
  const Case cases[] = {
      {"two minutes",
       R"({"data":{"name":"宁德时代","preClose":180.5,"trendsTotal":241,"trends":[)"
       R"("2024-06-19 09:30,181.00,181.00,181.00,181.00,1200,21720000.00,181.000",)"
       R"("2024-06-19 09:31,181.00,181.40,181.50,180.90,800,14512000.00,181.160"]}})",
       TrendDay{name,
                180.5,
                {{"2024-06-19 09:30", 181.00, 181.000, 1200, 21720000.00},
                 {"2024-06-19 09:31", 181.40, 181.160, 800, 14512000.00}}}},
      {"previous price when no previous close", R"({"data":{"prePrice":"9.5","trends":[]}})",
       TrendDay{"", 9.5, {}}},
      {"zero price and average are empty",
       R"({"data":{"preClose":0,"trends":["2024-06-19 09:31,0,0,0,0,0,0,0"]}})",
       TrendDay{"", std::nullopt, {{"2024-06-19 09:31", std::nullopt, std::nullopt, 0, 0}}}},
      {"rows without a minute dropped",
       R"({"data":{"trends":["09:31,1,1,1,1,1,1,1","2024-06-19 25:00,1,1,1,1,1,1,1",)"
       R"("2024-06-19 09:31,1,2,2,1,3,4,1.5"]}})",
       TrendDay{"", std::nullopt, {{"2024-06-19 09:31", 2, 1.5, 3, 4}}}},
      {"no trends", R"({"data":{"name":"宁德时代"}})", TrendDay{name, std::nullopt, {}}},
      {"null data", R"({"data":null})", std::nullopt},
      {"not JSON", "", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ReadTrends(row.body), row.expected);
  }
}

TEST(ReadTrends, KeepsAtMostOneSession) {
  std::string trends;
  for (int i = 0; i < 600; ++i) {
    // Six hundred rows are sent, which the reader cuts down to kMaxTrendMinutes.
    trends += std::string(trends.empty() ? "\"" : ",\"") + "2024-06-19 10:00,1,1,1,1,1,1,1\"";
  }
  const std::optional<TrendDay> day = ReadTrends(R"({"data":{"trends":[)" + trends + "]}}");
  ASSERT_TRUE(day.has_value());
  EXPECT_EQ(CountOf(day->minutes), kMaxTrendMinutes);
}

}  // namespace
}  // namespace zembrin::live
