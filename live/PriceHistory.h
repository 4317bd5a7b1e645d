// SPDX-License-Identifier: GPL-3.0-or-later
// The price services beside the flow ones, on the history host: daily candles
// (/api/qt/stock/kline/get, klt=101) and the minutes of the latest session
// (/api/qt/stock/trends2/get). Both send `data.klines` or `data.trends` as comma rows whose
// columns follow the fields2 list we ask for:
//   kline:   f51 date, f52 open, f53 close, f54 high, f55 low, f56 volume (lots of 100 shares),
//            f57 amount (yuan), f58 amplitude %, f59 change %, f60 change, f61 turnover %;
//   trends2: f51 time, f52 open, f53 close (the minute's price), f54 high, f55 low, f56 volume,
//            f57 amount, f58 average price of the session so far.
// The columns are those akshare (stock_feature/stock_hist_em.py: stock_zh_a_hist and
// stock_zh_a_hist_min_em), efinance (common/config.py: EASTMONEY_KLINE_FIELDS and
// EASTMONEY_KLINE_NDAYS_FIELDS, read by common/getter.py) and stock-sdk
// (src/providers/eastmoney/utils.ts parseEmKlineCsv, minuteKlineFactory.ts parseEmTrendCsv)
// read; for a board the trends' last column is the price instead, so only stocks are asked.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "live/Records.h"
#include "text/Text.h"

namespace zembrin::live {

// The chart shows at most a year of trading days; a longer reply keeps its newest days.
inline constexpr int kMaxCandleDays = 250;
// 09:30 (the opening auction) and 09:31 to 15:00.
inline constexpr int kMaxTrendMinutes = 241;

// fqt: unadjusted prices, or prices moved back by later dividends and splits so that the
// newest close is the real one (the service's default on its own pages).
enum class PriceAdjust { kNone, kForward };

// One trading day. Prices in yuan and always present: a row without all four is no candle.
struct DailyCandle {
  Text date;  // "2026-09-30"
  double open = 0, close = 0, high = 0, low = 0;
  Figure volume;  // lots of 100 shares
  Figure amount;  // yuan
  Figure amplitudePercent, changePercent, change, turnoverPercent;
  bool operator==(const DailyCandle&) const = default;
};

struct CandleHistory {
  Text name;                      // empty when the reply has none
  std::vector<DailyCandle> days;  // oldest first, dates strictly increasing
  int dropped = 0;                // rows left out as no believable candle
  bool operator==(const CandleHistory&) const = default;
};

// The newest `days` (brought into [1, kMaxCandleDays]) daily candles of `code`; nullopt for a
// code the secid builder refuses.
std::optional<Text> DailyCandlesUrl(std::string_view base, std::string_view code,
                                    PriceAdjust adjust = PriceAdjust::kForward,
                                    int days = kMaxCandleDays);

// A reply to DailyCandlesUrl. A row is dropped, and the reply's drops said in one line on the
// log, when its date is no market day or not later than the last kept one, a price is missing
// or not above zero, the high is below the low, or the open or the close lies outside
// [low, high]. Past kMaxCandleDays the oldest kept days go. nullopt as the other readers
// (Readers.h): not JSON, or `data` null or missing.
std::optional<CandleHistory> ReadDailyCandles(std::string_view body);

// One minute of the session: that minute's own trade, and the session's average so far.
struct TrendMinute {
  Text time;  // "2026-09-30 09:31"
  Figure price, average;
  Figure volume;  // lots, in that minute
  Figure amount;  // yuan, in that minute
  bool operator==(const TrendMinute&) const = default;
};

struct TrendDay {
  Text name;
  Figure previousClose;
  std::vector<TrendMinute> minutes;  // in the order sent
  bool operator==(const TrendDay&) const = default;
};

// The minutes of the latest session of `code` (ndays=1); nullopt for a code the secid builder
// refuses.
std::optional<Text> TrendsUrl(std::string_view base, std::string_view code);

// A reply to TrendsUrl: rows without a believable minute are dropped (and said on the log), a
// price or average not above zero is empty. At most kMaxTrendMinutes rows are kept.
std::optional<TrendDay> ReadTrends(std::string_view body);

}  // namespace zembrin::live
