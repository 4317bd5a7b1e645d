// SPDX-License-Identifier: GPL-3.0-or-later
// The F10 holder classes: the report dates (RPT_F10_MAIN_ORGHOLD) and, per report date, the
// institutions of each class with their share of the tradable shares
// (RPT_F10_MAIN_ORGHOLDDETAILS), the class "00" being the sum of the others.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "sim/Random.h"

namespace zembrin::sim {

namespace {

using live::Json;

// Upper bound handed to live::Count for both the page size and the page number; a value it does
// not take falls back to 50 rows or to page 1.
constexpr int kMaxPageSize = 5000;
// Stream of the holder draws. HoldingOf also uses kStreamOrg + 1 and kStreamOrg + 2 for the
// per-date noise of share and count, so those draws stay apart from the per-stock base draws.
constexpr std::uint64_t kStreamOrg = 0x0F10;

// One holder class's ranges. HoldingOf draws a stock's base share and count once inside them, then
// moves both a little per report date.
struct OrgClass {
  const char* type;
  double lowShare;  // per cent of the tradable shares, typical for a stock
  double highShare;
  double lowCount;  // institutions
  double highCount;
  double absent;  // chance that a stock has no holder of the class at all
};

// The index into this array is the `type` HoldingOf takes. Class "00" is not here: AddDetails
// builds it as the sum of these.
constexpr std::array<OrgClass, 7> kClasses = {{
    {"01", 2.0, 15.0, 20, 400, 0.0},  // funds
    {"02", 0.1, 2.0, 1, 8, 0.2},      // QFII
    {"03", 0.2, 2.0, 1, 6, 0.1},      // social security
    {"04", 0.1, 1.5, 1, 10, 0.1},     // brokers
    {"05", 0.2, 4.0, 1, 12, 0.1},     // insurers
    {"06", 0.05, 1.0, 1, 5, 0.35},    // trusts
    {"07", 5.0, 40.0, 1, 8, 0.0},     // corporations
}};

// Quarter ends whose reports are out by `today`: the first quarter by the end of April, the half
// year by the end of August, the third quarter by the end of October, the year by next April.
std::vector<DayNumber> ReportDates(DayNumber today, int count) {
  // Years are walked downward and each year's quarters from December to March, so the dates come
  // out newest first; LiveF10Answer's kIncomplete step relies on dates.front() being the newest.
  std::vector<DayNumber> dates;
  const CivilDate now = ToCivil(today);
  // Going back count / 4 + 2 years leaves room for the current and previous year giving fewer than
  // four. Example: today 2026-05-15, count 12: 2026 gives only 03-31, 2025 and 2024 give four
  // each, 2023 gives the last three.
  for (int year = now.year;
       year >= now.year - count / 4 - 2 && static_cast<int>(dates.size()) < count; --year) {
    const std::array<std::pair<DayNumber, DayNumber>, 4> quarters = {{
        {ToDayNumber({year, 12, 31}), ToDayNumber({year + 1, 4, 30})},
        {ToDayNumber({year, 9, 30}), ToDayNumber({year, 10, 31})},
        {ToDayNumber({year, 6, 30}), ToDayNumber({year, 8, 31})},
        {ToDayNumber({year, 3, 31}), ToDayNumber({year, 4, 30})},
    }};
    for (const auto& [end, published] : quarters) {
      if (published <= today && static_cast<int>(dates.size()) < count) dates.push_back(end);
    }
  }
  return dates;
}

// The quarter end before `end`.
DayNumber PreviousQuarterEnd(DayNumber end) {
  const CivilDate date = ToCivil(end);
  // Works on quarter ends, where month is 3, 6 or 9 here: 2026-06-30 goes to the day before
  // 2026-04-01, that is 03-31. March gives 0 and falls to December 31 of the year before. month +
  // 1 is at most 10, so the date stays valid.
  const int month = date.month - 3;
  if (month <= 0) return ToDayNumber({date.year - 1, 12, 31});
  return ToDayNumber({date.year, month + 1, 1}) - 1;
}

struct Holding {
  bool present = false;
  long count = 0;
  double ratio = 0;  // per cent, four places
};

Holding HoldingOf(const Stock& stock, std::size_t type, DayNumber end) {
  const OrgClass& c = kClasses[type];
  const std::uint64_t seed = StockSeed(stock);
  Holding holding;
  // The absence draw takes no date, so a class a stock lacks is missing on every report date, the
  // previous quarter included.
  if (Uniform(seed, kStreamOrg, type, 1) < c.absent) return holding;
  holding.present = true;
  // Base share, fixed per stock and class. The factor below adds about 12% of lognormal noise per
  // report date, and the count gets about 20%.
  const double base = c.lowShare + (c.highShare - c.lowShare) * Uniform(seed, kStreamOrg, type, 2);
  holding.ratio = live::Round(
      base * std::exp(0.12 * Normal(seed, kStreamOrg + 1, static_cast<std::uint64_t>(end), type)),
      4);
  const double count = c.lowCount + (c.highCount - c.lowCount) * Uniform(seed, kStreamOrg, type, 3);
  // At least one institution, since a class that is present reaches this point.
  holding.count = std::max(
      1L, std::lround(count * std::exp(0.2 * Normal(seed, kStreamOrg + 2,
                                                    static_cast<std::uint64_t>(end), type))));
  return holding;
}

Json ClassRow(const Stock& stock, DayNumber end, const std::string& type, long count, double ratio,
              double ratioBefore, double close) {
  // ratio is per cent of floatShares × 1e8. Example: ratio 2.5 with floatShares 10 gives 0.025 ×
  // 1e9 = 25,000,000 shares.
  const double shares = std::round(ratio / 100.0 * stock.floatShares * 1e8);
  Json row;
  row["SECUCODE"] = stock.code + "." + std::string(live::ExchangeSuffix(stock));
  row["SECURITY_CODE"] = stock.code;
  row["REPORT_DATE"] = live::ReportDateTime(end);
  row["ORG_TYPE"] = type;
  row["TOTAL_ORG_NUM"] = count;
  row["TOTAL_FREE_SHARES"] = std::llround(shares);
  row["TOTAL_MARKET_CAP"] = live::Round(shares * close, 2);
  row["TOTAL_SHARES_RATIO"] = live::Round(ratio, 4);
  // Relative change of the share against the previous quarter, in per cent: 2.0 to 2.5 gives 25. A
  // previous share of 0 gives 0 rather than a division by zero.
  row["CHANGE_RATIO"] =
      live::Round(ratioBefore > 0 ? (ratio - ratioBefore) / ratioBefore * 100 : 0, 4);
  row["IS_COMPLETE"] = "1";
  return row;
}

void AddDetails(const Stock& stock, DayNumber end, const std::string& orgType, Json& rows) {
  const DayNumber before = PreviousQuarterEnd(end);
  // The close is taken on the last trading day on or before the quarter end, since a quarter end
  // can fall on a day without trading.
  const double close = live::CloseOn(stock, live::TradingDayOnOrBefore(end));
  Json classes = Json::array();
  long totalCount = 0;
  double total = 0;
  double totalBefore = 0;
  for (std::size_t type = 0; type < kClasses.size(); ++type) {
    const Holding now = HoldingOf(stock, type, end);
    if (!now.present) continue;
    const Holding then = HoldingOf(stock, type, before);
    // The "00" sums take only the classes present now. Their previous-quarter ratios are always
    // present too, because absence does not depend on the date.
    totalCount += now.count;
    total += now.ratio;
    totalBefore += then.ratio;
    classes.push_back(
        ClassRow(stock, end, kClasses[type].type, now.count, now.ratio, then.ratio, close));
  }
  classes.insert(classes.begin(),
                 ClassRow(stock, end, "00", totalCount, total, totalBefore, close));
  // The org-type filter runs after the sums, so a "00" row asked for alone still totals every
  // class.
  for (Json& row : classes) {
    if (orgType.empty() || row["ORG_TYPE"] == orgType) rows.push_back(std::move(row));
  }
}

}  // namespace

SimAnswer LiveF10Answer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  std::string report = live::Param(request, "type");
  if (report.empty()) report = live::Param(request, "reportName");
  const auto filter = live::ParseFilter(live::Param(request, "filter"));
  const Stock* stock = nullptr;
  // SECUCODE is "code.suffix". A value with no dot, or with a suffix other than the stock's
  // exchange, names no stock.
  if (const auto it = filter.find("SECUCODE"); it != filter.end()) {
    const std::size_t dot = it->second.find('.');
    stock = dot == std::string::npos ? nullptr : live::StockByCode(it->second.substr(0, dot));
    if (stock != nullptr && it->second.substr(dot + 1) != live::ExchangeSuffix(*stock)) {
      stock = nullptr;
    }
  } else if (const auto code = filter.find("SECURITY_CODE"); code != filter.end()) {
    stock = live::StockByCode(code->second);
  }
  // An unknown stock, or no filter naming one, gets the same empty report as kNoData.
  if (stock == nullptr || variant == Variant::kNoData) return live::EmptyReportAnswer();
  const std::vector<DayNumber> dates = ReportDates(moment.sessionDay, kLiveOrgReportDates);
  Json rows = Json::array();
  // The date list carries no figures, just one row per report date, newest first.
  if (report == "RPT_F10_MAIN_ORGHOLD") {
    for (DayNumber end : dates) {
      Json row;
      row["SECUCODE"] = stock->code + "." + std::string(live::ExchangeSuffix(*stock));
      row["SECURITY_CODE"] = stock->code;
      row["REPORT_DATE"] = live::ReportDateTime(end);
      row["IS_COMPLETE"] = "1";
      rows.push_back(std::move(row));
    }
  } else if (report == "RPT_F10_MAIN_ORGHOLDDETAILS") {
    const auto asked = filter.find("REPORT_DATE");
    // An empty orgType means every class, "00" first, for each date.
    const std::string orgType = filter.count("ORG_TYPE") ? filter.at("ORG_TYPE") : std::string();
    for (DayNumber end : dates) {
      // Only the first 10 characters are compared, so "2026-03-31 00:00:00" matches the quarter
      // end 2026-03-31.
      if (asked != filter.end() && ParseDate(asked->second.substr(0, 10)) != end) continue;
      AddDetails(*stock, end, orgType, rows);
    }
  } else {
    return live::EmptyReportAnswer();
  }
  if (variant == Variant::kIncomplete && !dates.empty()) {
    // The newest quarter is listed while institutions are still reporting.
    const std::string newest = live::ReportDateTime(dates.front());
    for (Json& row : rows) {
      if (row["REPORT_DATE"] == newest) row["IS_COMPLETE"] = "0";
    }
  }
  // Keeps the first row. For the details that is the newest date's first class row, which is "00"
  // when no class is filtered.
  if (variant == Variant::kSingleRow && rows.size() > 1) rows.erase(rows.begin() + 1, rows.end());
  // Each paging parameter has two spellings; the short one wins when both are given.
  std::string size = live::Param(request, "ps");
  if (size.empty()) size = live::Param(request, "pageSize");
  std::string number = live::Param(request, "p");
  if (number.empty()) number = live::Param(request, "pageNumber");
  std::string columns = live::Param(request, "sty");
  if (columns.empty()) columns = live::Param(request, "columns");
  return live::ReportAnswer(rows, live::Count(size, 1, kMaxPageSize).value_or(50),
                            live::Count(number, 1, kMaxPageSize).value_or(1), columns);
}

}  // namespace zembrin::sim
