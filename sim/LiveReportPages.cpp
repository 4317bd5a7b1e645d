// SPDX-License-Identifier: GPL-3.0-or-later
// The data centre's reports on the reports host: holder counts (RPT_HOLDERNUM_DET), newest
// first on irregular dates, and the stock scores of the clinic (RPT_DMSK_TS_STOCKNEW).
#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/Format.h"
#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "sim/Random.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

using live::Json;

// Upper bound handed to live::Count for both pageSize and pageNumber.
constexpr int kMaxPageSize = 5000;
// RankOf spreads scores over ranks 1 to this number, so a score of 95 ranks first and a score of
// 20 ranks last.
constexpr int kRankedStocks = 5300;  // how many stocks the score ranks

// Takes the day before the first of the next month; December rolls over to January 1 of the
// following year.
DayNumber LastDayOfMonth(int year, int month) {
  return month == 12 ? ToDayNumber({year + 1, 1, 1}) - 1 : ToDayNumber({year, month + 1, 1}) - 1;
}

// end is the day the holder count refers to and notice the day it is published; HolderDates drops
// any date whose notice is still to come.
struct HolderDate {
  DayNumber end = 0;
  DayNumber notice = 0;
};

// Quarter ends, published within weeks (the annual count within months), and now and then a
// date inside a month that the company published a few days later: irregular on purpose.
std::vector<HolderDate> HolderDates(const Stock& stock, DayNumber today) {
  const std::uint64_t seed = StockSeed(stock);
  const CivilDate now = ToCivil(today);
  std::vector<HolderDate> dates;
  // One quarter more than shown, so that the oldest row shown has a count before it.
  const int months = 12 * kLiveHolderYears + 3;
  // Walks the months from the oldest to the current one, so the dates come out oldest first until
  // the sort.
  for (int back = months; back >= 0; --back) {
    // Months counted from year zero, so the subtraction borrows across years: for month 3 and back
    // 5 the index is year*12 - 3, which gives the previous year's month 10.
    const int index = now.year * 12 + (now.month - 1) - back;
    const int year = index / 12;
    const int month = index % 12 + 1;
    const auto key = static_cast<std::uint64_t>(index);
    // About three months in ten get an extra date inside the month, on day 5 plus up to 20,
    // published 3 plus up to 8 days later.
    if (Uniform(seed, kStreamRetailCount, key, 1) < 0.3) {
      const DayNumber end = ToDayNumber(
          {year, month, 5 + static_cast<int>(20 * Uniform(seed, kStreamRetailCount, key, 2))});
      dates.push_back(
          {end, end + 3 + static_cast<int>(8 * Uniform(seed, kStreamRetailCount, key, 3))});
    }
    // Months 3, 6, 9 and 12 end a quarter; the December count waits 60 plus up to 50 days, the
    // others 20 plus up to 35.
    if (month % 3 == 0) {
      const DayNumber end = LastDayOfMonth(year, month);
      const int lag = month == 12
                          ? 60 + static_cast<int>(50 * Uniform(seed, kStreamRetailCount, key, 4))
                          : 20 + static_cast<int>(35 * Uniform(seed, kStreamRetailCount, key, 4));
      dates.push_back({end, end + lag});
    }
  }
  // Dates whose notice falls after today are removed, so the latest quarter is missing until its
  // notice day arrives.
  std::erase_if(dates, [today](const HolderDate& date) { return date.notice > today; });
  std::sort(dates.begin(), dates.end(),
            [](const HolderDate& a, const HolderDate& b) { return a.end > b.end; });
  return dates;
}

// Reads the holder count at the close of the last trading day on or before end, as the only entry
// of a one-day HolderHistory.
long HolderCount(const Stock& stock, DayNumber end) {
  const MarketMoment moment{live::TradingDayOnOrBefore(end), kSessionMinutes};
  return HolderHistory(stock, moment, 1).front().retailAccounts;
}

// Each row pairs date i with the next older date i + 1, so n dates give n - 1 rows, and fewer than
// two dates give an empty array.
Json HolderRows(const Stock& stock, const MarketMoment& moment) {
  const std::vector<HolderDate> dates = HolderDates(stock, moment.sessionDay);
  Json rows = Json::array();
  if (dates.size() < 2) return rows;
  // The same rounded share total serves every row, which is why CHANGE_SHARES is always 0.
  const double shares = std::round(stock.floatShares * 1e8);
  std::vector<long> counts;
  std::vector<double> closes;
  for (const HolderDate& date : dates) {
    counts.push_back(HolderCount(stock, date.end));
    closes.push_back(live::CloseOn(stock, live::TradingDayOnOrBefore(date.end)));
  }
  for (std::size_t i = 0; i + 1 < dates.size(); ++i) {
    const long count = counts[i];
    const long before = counts[i + 1];
    // Shares per holder; a zero count gives 0 instead of dividing by zero.
    const double average = count > 0 ? shares / static_cast<double>(count) : 0;
    Json row;
    row["SECURITY_CODE"] = stock.code;
    row["SECURITY_NAME_ABBR"] = GbkToUtf8(stock.name);
    row["CHANGE_SHARES"] = 0;
    row["CHANGE_REASON"] = nullptr;
    row["END_DATE"] = live::ReportDateTime(dates[i].end);
    // Price change in per cent between the two end dates: closes of 11 and 10 give 10.
    row["INTERVAL_CHRATE"] = live::Round((closes[i] / closes[i + 1] - 1) * 100, 4);
    row["AVG_MARKET_CAP"] = live::Round(average * closes[i], 2);
    row["AVG_HOLD_NUM"] = live::Round(average, 2);
    row["TOTAL_MARKET_CAP"] = live::Round(shares * closes[i], 2);
    row["TOTAL_A_SHARES"] = std::llround(shares);
    row["HOLD_NOTICE_DATE"] = live::ReportDateTime(dates[i].notice);
    row["HOLDER_NUM"] = count;
    row["PRE_HOLDER_NUM"] = before;
    row["HOLDER_NUM_CHANGE"] = count - before;
    // Change of the count in per cent of the earlier count: 9500 after 10000 gives -5; an earlier
    // count of 0 gives 0.
    row["HOLDER_NUM_RATIO"] = live::Round(
        before > 0 ? static_cast<double>(count - before) / static_cast<double>(before) * 100 : 0,
        4);
    row["PRE_END_DATE"] = live::ReportDateTime(dates[i + 1].end);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Averages price over days[from] to days[from + count - 1], cut at the end of the vector; n counts
// only the days present, so a short history averages fewer days and none at all gives 0.
double Average(const std::vector<DayState>& days, std::size_t from, std::size_t count) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i < std::min(days.size(), from + count); ++i, ++n)
    sum += days[i].price;
  return n > 0 ? sum / static_cast<double>(n) : 0;
}

// The overall score of the stock on days[from]: the trend against the 20-day cost, with a
// day's noise.
double Score(const Stock& stock, const std::vector<DayState>& days, std::size_t from) {
  const double price = days[from].price;
  // Relative distance of the price from the 20-day mean that starts at the same day and includes
  // it.
  const double trend = price > 0 ? (price - Average(days, from, 20)) / price : 0;
  const double noise = 6.0 * Normal(StockSeed(stock), kStreamClinic, days[from].day, 5);
  // A price 5% above its cost adds 15 to the base of 58, giving 73 before noise; the result is
  // held to 20..95.
  return live::Round(std::clamp(58.0 + trend * 300.0 + noise, 20.0, 95.0), 2);
}

// Score 95 maps to 0 and is raised to rank 1; score 57.5 is half way down and gives 2650.
int RankOf(double score) {
  return std::clamp(static_cast<int>(std::lround((95.0 - score) / 75.0 * kRankedStocks)), 1,
                    kRankedStocks);
}

Json ScoreRows(const Stock& stock, const MarketMoment& moment) {
  // The scores are worked out after the close: during a session they are yesterday's.
  const DayNumber day = moment.sessionMinute >= kSessionMinutes
                            ? moment.sessionDay
                            : PreviousTradingDay(moment.sessionDay);
  // 61 days cover the 60-day cost and the 20-day window of yesterday's score; reading at
  // kSessionMinutes makes the first day a finished session.
  const std::vector<DayState> days = RecentDays(stock, MarketMoment{day, kSessionMinutes}, 61);
  const std::uint64_t seed = StockSeed(stock);
  const DayState& today = days.front();
  const double score = Score(stock, days, 0);
  const double yesterday = Score(stock, days, 1);
  const double shortCost = Average(days, 0, 5);
  const double midCost = Average(days, 0, 20);
  Json row;
  row["SECURITY_CODE"] = stock.code;
  row["SECURITY_NAME_ABBR"] = GbkToUtf8(stock.name);
  row["TRADE_DATE"] = live::ReportDateTime(day);
  row["CLOSE_PRICE"] = live::Round(today.price, 2);
  row["CHANGE_RATE"] = today.ChangePercent();
  row["TURNOVERRATE"] = live::Round(today.turnover, 2);
  // Seeded by stock alone, with no day key, so this figure stays the same from day to day.
  row["PE_DYNAMIC"] = live::Round(6.0 + 40.0 * Uniform(seed, kStreamClinic, 77), 2);
  // One third the 5-day cost and two thirds the 20-day cost.
  row["PRIME_COST"] = live::Round((shortCost + 2 * midCost) / 3, 4);
  row["PRIME_COST_20DAYS"] = live::Round(midCost, 4);
  row["PRIME_COST_60DAYS"] = live::Round(Average(days, 0, 60), 4);
  row["ORG_PARTICIPATE"] = live::Round(0.15 + 0.45 * Uniform(seed, kStreamClinic, day, 6), 6);
  row["TOTALSCORE"] = score;
  row["RANK"] = RankOf(score);
  // Positive when the rank number fell, that is when the score rose since yesterday.
  row["RANK_UP"] = RankOf(yesterday) - RankOf(score);
  row["FOCUS"] = live::Round(55.0 + 35.0 * Uniform(seed, kStreamClinic, day, 7), 1);
  Json rows = Json::array();
  rows.push_back(std::move(row));
  return rows;
}

}  // namespace

SimAnswer LiveReportAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  const std::string report = live::Param(request, "reportName");
  const auto filter = live::ParseFilter(live::Param(request, "filter"));
  const auto code = filter.find("SECURITY_CODE");
  const Stock* stock = code == filter.end() ? nullptr : live::StockByCode(code->second);
  // A filter without SECURITY_CODE, a code that matches no stock, or kNoData all give the empty
  // report.
  if (stock == nullptr || variant == Variant::kNoData) return live::EmptyReportAnswer();
  Json rows;
  if (report == "RPT_HOLDERNUM_DET") {
    rows = HolderRows(*stock, moment);
  } else if (report == "RPT_DMSK_TS_STOCKNEW") {
    rows = ScoreRows(*stock, moment);
  } else {
    return live::EmptyReportAnswer();
  }
  // kSingleRow keeps only the first row, the newest date.
  if (variant == Variant::kSingleRow && rows.size() > 1) rows.erase(rows.begin() + 1, rows.end());
  // When live::Count gives no value the page is 50 rows and the page number 1.
  const int size = live::Count(live::Param(request, "pageSize"), 1, kMaxPageSize).value_or(50);
  const int number = live::Count(live::Param(request, "pageNumber"), 1, kMaxPageSize).value_or(1);
  return live::ReportAnswer(rows, size, number, live::Param(request, "columns"));
}

}  // namespace zembrin::sim
