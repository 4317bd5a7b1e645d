// SPDX-License-Identifier: GPL-3.0-or-later
// The stock ranking of the clist service: the universe's stocks of a market filter (m:1 t:2 ...)
// or of one board (b:BKxxxx), with their net flow by order size over today, 3, 5 or 10 days
// (fid f62, f267, f164, f174), sorted by main net inflow. The figures are the flow services'
// days summed: today's main net is the day's main net of the daily flow service. A board is the
// sector the sector ranking lists under that code, so its leading stock is among its stocks; a
// board code the service does not know, or one without stocks here, gets `data` null.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "sim/ClistBoards.h"
#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

using live::Json;

struct PeriodFields {
  int days;
  const char* change;
  const char* net[10];  // main, main %, super-large, %, large, %, medium, %, small, %
};

std::optional<PeriodFields> PeriodOf(const std::string& sortField) {
  if (sortField == "f62" || sortField.empty()) {
    return PeriodFields{
        1, "f3", {"f62", "f184", "f66", "f69", "f72", "f75", "f78", "f81", "f84", "f87"}};
  }
  if (sortField == "f267") {
    return PeriodFields{
        3,
        "f127",
        {"f267", "f268", "f269", "f270", "f271", "f272", "f273", "f274", "f275", "f276"}};
  }
  if (sortField == "f164") {
    return PeriodFields{
        5,
        "f109",
        {"f164", "f165", "f166", "f167", "f168", "f169", "f170", "f171", "f172", "f173"}};
  }
  if (sortField == "f174") {
    return PeriodFields{
        10,
        "f160",
        {"f174", "f175", "f176", "f177", "f178", "f179", "f180", "f181", "f182", "f183"}};
  }
  return std::nullopt;
}

// Which stocks a filter takes: one board, or the exchanges of its market clauses.
struct Filter {
  std::optional<int> sector;  // a board's sector
  bool board = false;
  bool shanghai = false, shenzhen = false, beijing = false;

  bool Takes(const Stock& stock) const {
    if (board) return sector && stock.sector == *sector;
    const std::string_view exchange = live::ExchangeSuffix(stock);
    return (shanghai && exchange == "SH") || (shenzhen && exchange == "SZ") ||
           (beijing && exchange == "BJ");
  }
};

Filter FilterOf(const std::string& fs) {
  Filter filter;
  const std::size_t board = fs.find("b:");
  if (board != std::string::npos) {
    filter.board = true;
    const std::size_t end = std::min(fs.find_first_of("+ ,", board), fs.size());
    filter.sector = SectorOfBoard(std::string_view(fs).substr(board + 2, end - board - 2));
    return filter;
  }
  std::size_t start = 0;
  while (start <= fs.size()) {
    const std::size_t comma = std::min(fs.find(',', start), fs.size());
    const std::string clause = fs.substr(start, comma - start);
    if (clause.find("m:1") != std::string::npos) filter.shanghai = true;
    if (clause.find("m:0") != std::string::npos) {
      (clause.find("t:81") != std::string::npos ? filter.beijing : filter.shenzhen) = true;
    }
    start = comma + 1;
  }
  return filter;
}

struct RankedRow {
  std::string code;
  double mainNet = 0;
  Json json;
};

double Share(double yuan, double turnoverYuan) {
  return live::Round(turnoverYuan > 0 ? yuan / turnoverYuan * 100.0 : 0.0, 2);
}

RankedRow RowOf(const Stock& stock, const PeriodFields& period, const MarketMoment& moment) {
  const std::vector<DayState> days = RecentDays(stock, moment, period.days);
  live::Buckets sum;
  double turnover = 0;
  for (const DayState& day : days) {
    const live::Buckets b = live::BucketsOf(day.flows);
    sum.small += b.small;
    sum.medium += b.medium;
    sum.large += b.large;
    sum.superLarge += b.superLarge;
    turnover += day.amount * 10000.0;
  }
  const DayState& today = days.front();
  const double firstClose = days.back().prevClose;
  const double change = period.days == 1 ? today.ChangePercent()
                        : firstClose > 0 ? live::Round((today.price / firstClose - 1) * 100, 2)
                                         : 0.0;
  RankedRow row;
  row.code = stock.code;
  row.mainNet = live::Round(sum.Main(), 1);
  Json& j = row.json;
  j["f2"] = live::Round(today.price, 2);
  j[period.change] = change;
  j["f12"] = stock.code;
  j["f14"] = GbkToUtf8(stock.name);
  const double nets[] = {sum.Main(), sum.superLarge, sum.large, sum.medium, sum.small};
  for (std::size_t i = 0; i < std::size(nets); ++i) {
    j[period.net[2 * i]] = live::Round(nets[i], 1);
    j[period.net[2 * i + 1]] = Share(nets[i], turnover);
  }
  const int clock = ClockAtSessionMinute(today.sessionMinute);
  j["f124"] = static_cast<long long>(today.day) * 86400 + clock * 60LL - 8 * 3600LL;
  return row;
}

}  // namespace

bool IsStockRankingRequest(const SimRequest& request) {
  const std::string fs = live::Param(request, "fs");
  if (fs.find("m:90") != std::string::npos) return false;
  if (fs.find("b:") != std::string::npos) return true;
  const std::string fid = live::Param(request, "fid");
  return !fs.empty() && fid != "f12" && PeriodOf(fid).has_value() && !fid.empty();
}

SimAnswer LiveRankingAnswer(const SimRequest& request, const MarketMoment& moment,
                            Variant variant) {
  const std::optional<PeriodFields> period = PeriodOf(live::Param(request, "fid"));
  const Filter filter = FilterOf(live::Param(request, "fs"));
  if (!period || variant == Variant::kNoData) return live::JsonAnswer(ClistEnvelope(nullptr));
  std::vector<RankedRow> rows;
  for (const Stock& stock : Stocks()) {
    if (filter.Takes(stock)) rows.push_back(RowOf(stock, *period, moment));
  }
  // po=1 (the default) ranks the biggest inflow first, po=0 the biggest outflow; equal figures
  // keep the order of their codes.
  const bool descending = live::Param(request, "po") != "0";
  std::sort(rows.begin(), rows.end(), [descending](const RankedRow& a, const RankedRow& b) {
    if (a.mainNet != b.mainNet) return descending ? a.mainNet > b.mainNet : a.mainNet < b.mainNet;
    return a.code < b.code;
  });
  if (variant == Variant::kSingleRow && rows.size() > 1) rows.erase(rows.begin() + 1, rows.end());
  const int size = std::min(live::Count(live::Param(request, "pz"), 1, 1'000'000).value_or(20),
                            kMaxClistPageSize);
  const int page = live::Count(live::Param(request, "pn"), 1, 1'000'000).value_or(1);
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(size);
  if (first >= rows.size()) return live::JsonAnswer(ClistEnvelope(nullptr));
  Json diff = Json::array();
  for (std::size_t i = first; i < std::min(rows.size(), first + static_cast<std::size_t>(size));
       ++i) {
    diff.push_back(std::move(rows[i].json));
  }
  Json data;
  data["total"] = rows.size();
  data["diff"] = std::move(diff);
  return live::JsonAnswer(ClistEnvelope(std::move(data)));
}

}  // namespace zembrin::sim
