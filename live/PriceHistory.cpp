// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/PriceHistory.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>

#include "live/JsonFields.h"
#include "live/ServiceUrls.h"

namespace zembrin::live {
namespace {

// Keeps a figure only when it is above zero; zero, a negative and an empty figure all become
// empty.
Figure Positive(Figure value) {
  return value && *value > 0 ? value : std::nullopt;
}

// Says in one line on the log how many rows of one reply were no candle, with the first one's
// date and why; the reader's caller gets the count as well.
class DroppedCandles {
 public:
  // Silent when nothing was dropped. The line goes out when the reader returns and this object is
  // destroyed.
  ~DroppedCandles() {
    if (count_ == 0) return;
    std::clog << "zembrin: daily candles: dropped " << count_ << (count_ == 1 ? " row" : " rows")
              << " that are no candle, first \"" << first_ << "\" (" << reason_ << ")\n";
  }

  // Only the first call stores a date and a reason; later calls only count.
  void Note(std::string_view date, const char* reason) {
    if (count_++ > 0) return;
    // Printable ASCII only, and not much of it: the value came from the network.
    for (const char c : date.substr(0, 40)) first_ += c >= ' ' && c <= '~' ? c : '?';
    reason_ = reason;
  }
  int Count() const { return count_; }

 private:
  int count_ = 0;
  std::string first_;
  const char* reason_ = "";
};

// Why a row is no candle, or nullptr when it is one. `last` is the date of the last kept day.
const char* FaultOf(const TextArray& columns, std::string_view last) {
  const Text& date = PieceAt(columns, 0);
  // The length check refuses the "2026-09-30 00:00:00" form that DateOf would accept. Kept dates
  // are therefore exactly ten characters and compare as strings in day order: after "2024-06-19",
  // a second "2024-06-19" or a "2024-06-18" is out of order.
  if (date.size() != 10 || DateOf(date).empty()) return "no market day";
  if (!last.empty() && date <= last) return "date out of order";
  // The checks run in this order and the first one that fails is the reason logged. A row with a
  // missing price is reported as such even when its high is also below its low.
  const Figure open = ColumnFigure(columns, 1), close = ColumnFigure(columns, 2);
  const Figure high = ColumnFigure(columns, 3), low = ColumnFigure(columns, 4);
  if (!open || !close || !high || !low) return "price missing";
  if (*open <= 0 || *close <= 0 || *high <= 0 || *low <= 0) return "price not above zero";
  if (*high < *low) return "high below low";
  if (*close < *low || *close > *high || *open < *low || *open > *high) return "outside the range";
  return nullptr;
}

// Called only for rows that FaultOf passed, so the four prices are known to be present and are
// dereferenced unchecked; the later columns stay optional.
DailyCandle CandleOf(const TextArray& columns) {
  DailyCandle day;
  day.date = PieceAt(columns, 0);
  day.open = *ColumnFigure(columns, 1);
  day.close = *ColumnFigure(columns, 2);
  day.high = *ColumnFigure(columns, 3);
  day.low = *ColumnFigure(columns, 4);
  day.volume = ColumnFigure(columns, 5);
  day.amount = ColumnFigure(columns, 6);
  day.amplitudePercent = ColumnFigure(columns, 7);
  day.changePercent = ColumnFigure(columns, 8);
  day.change = ColumnFigure(columns, 9);
  day.turnoverPercent = ColumnFigure(columns, 10);
  return day;
}

}  // namespace

std::optional<Text> DailyCandlesUrl(std::string_view base, std::string_view code,
                                    PriceAdjust adjust, int days) {
  const std::optional<Text> secid = Secid(code);
  if (!secid) return std::nullopt;
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  // end=20500101 with lmt: the newest `days` up to today, whatever today is.
  return JoinTexts(base, "/api/qt/stock/kline/get?secid=", *secid,
                   "&klt=101&fqt=", adjust == PriceAdjust::kNone ? "0" : "1",
                   "&lmt=", NumberToText(std::clamp(days, 1, kMaxCandleDays)),
                   "&end=20500101&fields1=f1,f2,f3,f4,f5,f6"
                   "&fields2=f51,f52,f53,f54,f55,f56,f57,f58,f59,f60,f61");
}

std::optional<CandleHistory> ReadDailyCandles(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  if (!reply) return std::nullopt;
  const std::optional<const nlohmann::json*> klines = DataRows(*reply, "klines");
  if (!klines) return std::nullopt;
  CandleHistory history;
  history.name = TextOf(Member(*Member(*reply, "data"), "name"));
  // A data object without klines is an answer with no days: the name is kept and dropped stays 0.
  if (*klines == nullptr) return history;
  DroppedCandles dropped;
  for (const nlohmann::json& row : **klines) {
    const TextArray columns = RowColumns(row);
    // A row must follow the last kept date, not the last row seen, so a dropped row does not move
    // the order check.
    const std::string_view last =
        history.days.empty() ? std::string_view() : std::string_view(history.days.back().date);
    if (const char* fault = FaultOf(columns, last)) {
      dropped.Note(PieceAt(columns, 0), fault);
      continue;
    }
    history.days.push_back(CandleOf(columns));
  }
  // Days are oldest first, so erasing from the front keeps the newest: 260 kept rows lose their
  // first 10, and those are not counted in dropped.
  if (CountOf(history.days) > kMaxCandleDays) {
    history.days.erase(history.days.begin(), history.days.end() - kMaxCandleDays);
  }
  history.dropped = dropped.Count();
  return history;
}

std::optional<Text> TrendsUrl(std::string_view base, std::string_view code) {
  const std::optional<Text> secid = Secid(code);
  if (!secid) return std::nullopt;
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return JoinTexts(base, "/api/qt/stock/trends2/get?secid=", *secid,
                   "&ndays=1&iscr=0&fields1=f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f11,f12,f13"
                   "&fields2=f51,f52,f53,f54,f55,f56,f57,f58");
}

std::optional<TrendDay> ReadTrends(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  if (!reply) return std::nullopt;
  const std::optional<const nlohmann::json*> trends = DataRows(*reply, "trends");
  if (!trends) return std::nullopt;
  // DataRows gave a value, so the data object exists and Member cannot return nullptr here.
  const nlohmann::json& data = *Member(*reply, "data");
  TrendDay day;
  day.name = TextOf(Member(data, "name"));
  // prePrice is tried only when preClose is missing or not above zero.
  day.previousClose = Positive(FigureOf(Member(data, "preClose")));
  if (!day.previousClose) day.previousClose = Positive(FigureOf(Member(data, "prePrice")));
  if (*trends == nullptr) return day;
  DroppedRows dropped("intraday price");
  for (const nlohmann::json& row : **trends) {
    // Stops once kMaxTrendMinutes rows are kept; later rows are neither kept nor counted as
    // dropped.
    if (CountOf(day.minutes) == kMaxTrendMinutes) break;
    const TextArray columns = RowColumns(row);
    const Text& time = PieceAt(columns, 0);
    if (!IsMinuteStamp(time)) {
      dropped.Note(time);
      continue;
    }
    TrendMinute minute;
    minute.time = time;
    // Index 2 is taken as the minute's price and index 7 as the session's average, and a zero
    // there becomes empty; volume and amount keep a zero.
    minute.price = Positive(ColumnFigure(columns, 2));
    minute.volume = ColumnFigure(columns, 5);
    minute.amount = ColumnFigure(columns, 6);
    minute.average = Positive(ColumnFigure(columns, 7));
    day.minutes.push_back(std::move(minute));
  }
  return day;
}

}  // namespace zembrin::live
