// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/StockRanking.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>

#include "live/JsonFields.h"

namespace zembrin::live {
namespace {

// The request plan for one period: the field list sent in the URL, the field holding the period's
// price change, and the ten flow fields in the fixed order StockOf assigns them. net[0] is the
// main net, which StockRankingUrl also sends as the sort field.
struct PeriodFields {
  const char* fieldList;
  const char* change;
  const char* net[10];  // main, main %, super-large, %, large, %, medium, %, small, %
};

// Each period's table is a function-local static, built on the first call and returned by
// reference, so a caller may keep the reference. A value outside the four named periods falls
// through the switch to today's table.
const PeriodFields& FieldsOf(RankPeriod period) {
  static const PeriodFields kToday{
      "f12,f14,f2,f3,f62,f184,f66,f69,f72,f75,f78,f81,f84,f87,f124",
      "f3",
      {"f62", "f184", "f66", "f69", "f72", "f75", "f78", "f81", "f84", "f87"}};
  static const PeriodFields kThreeDays{
      "f12,f14,f2,f127,f267,f268,f269,f270,f271,f272,f273,f274,f275,f276,f124",
      "f127",
      {"f267", "f268", "f269", "f270", "f271", "f272", "f273", "f274", "f275", "f276"}};
  static const PeriodFields kFiveDays{
      "f12,f14,f2,f109,f164,f165,f166,f167,f168,f169,f170,f171,f172,f173,f124",
      "f109",
      {"f164", "f165", "f166", "f167", "f168", "f169", "f170", "f171", "f172", "f173"}};
  static const PeriodFields kTenDays{
      "f12,f14,f2,f160,f174,f175,f176,f177,f178,f179,f180,f181,f182,f183,f124",
      "f160",
      {"f174", "f175", "f176", "f177", "f178", "f179", "f180", "f181", "f182", "f183"}};
  switch (period) {
    case RankPeriod::kThreeDays:
      return kThreeDays;
    case RankPeriod::kFiveDays:
      return kFiveDays;
    case RankPeriod::kTenDays:
      return kTenDays;
    case RankPeriod::kToday:
      break;
  }
  return kToday;
}

// Builds the fs filter. A board scope becomes "b:" plus its code, e.g. "b:BK0477". StockRankingUrl
// has already checked that code. All shares is the three exchanges' filters joined by commas.
Text FilterOf(const RankScope& scope) {
  switch (scope.kind) {
    case RankScope::Kind::kShanghai:
      return "m:1+t:2,m:1+t:23";
    case RankScope::Kind::kShenzhen:
      return "m:0+t:6,m:0+t:80";
    case RankScope::Kind::kBeijing:
      return "m:0+t:81+s:2048";
    case RankScope::Kind::kBoard:
      return JoinTexts("b:", scope.boardCode);
    case RankScope::Kind::kAllShares:
      break;
  }
  return "m:1+t:2,m:1+t:23,m:0+t:6,m:0+t:80,m:0+t:81+s:2048";
}

// Keeps the count only when it is a whole number from 0 to 1e9. For example, 5321 gives 5321,
// while a missing member, -1, 12.5 or 1e12 give nullopt.
std::optional<long long> TotalOf(const nlohmann::json& data) {
  const Figure total = FigureOf(Member(data, "total"));
  // Checked as a double first: a huge figure must not reach the integer.
  if (!total || *total < 0 || *total > 1e9 || *total != std::floor(*total)) return std::nullopt;
  return static_cast<long long>(*total);
}

// A price of zero or below is cleared, so it reads as absent rather than as a real quote. A time
// stamp that is a figure but that MarketSecondsOf rejects is noted in `dropped`; a stamp that is
// no figure at all is not.
RankedStock StockOf(const nlohmann::json& row, const PeriodFields& fields, DroppedRows& dropped) {
  RankedStock stock;
  stock.code = TextOf(Member(row, "f12"));
  stock.name = TextOf(Member(row, "f14"));
  stock.price = FigureOf(Member(row, "f2"));
  if (stock.price && *stock.price <= 0) stock.price.reset();
  stock.changePercent = FigureOf(Member(row, fields.change));
  // The pointers are in the same order as PeriodFields::net, so index i pairs net[i] with its
  // member. For example, i = 2 reads f66 today and f269 over three days into superLargeNet.
  Figure* const nets[] = {&stock.mainNet,           &stock.mainPercent,   &stock.superLargeNet,
                          &stock.superLargePercent, &stock.largeNet,      &stock.largePercent,
                          &stock.mediumNet,         &stock.mediumPercent, &stock.smallNet,
                          &stock.smallPercent};
  for (std::size_t i = 0; i < std::size(nets); ++i) *nets[i] = FigureOf(Member(row, fields.net[i]));
  const nlohmann::json* time = Member(row, "f124");
  stock.time = MarketSecondsOf(time);
  if (!stock.time && FigureOf(time)) dropped.Note(time);
  return stock;
}

}  // namespace

// Checks only the shape. "BK0477" passes, while "BK047", "bk0477" and "BKA477" fail.
bool IsBoardCode(std::string_view code) {
  if (code.size() != 6 || code.substr(0, 2) != "BK") return false;
  for (const char c : code.substr(2)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<Text> StockRankingUrl(std::string_view base, RankPeriod period,
                                    RankDirection direction, const RankScope& scope) {
  if (scope.kind == RankScope::Kind::kBoard && !IsBoardCode(scope.boardCode)) return std::nullopt;
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  const PeriodFields& fields = FieldsOf(period);
  return JoinTexts(base, "/api/qt/clist/get?pn=1&pz=", NumberToText(kMaxRankingRows),
                   "&po=", direction == RankDirection::kInflow ? "1" : "0",
                   "&np=1&fltt=2&invt=2&fid=", fields.net[0], "&fs=", FilterOf(scope),
                   "&fields=", fields.fieldList);
}

std::optional<StockRanking> ReadStockRanking(std::string_view body, RankPeriod period) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  if (!reply) return std::nullopt;
  const nlohmann::json* data = Member(*reply, "data");
  if (data == nullptr) return std::nullopt;
  StockRanking ranking;
  // A null `data` gives a ranking with no rows and no total. Any other non-object `data` is no
  // answer at all.
  if (data->is_null()) return ranking;
  if (!data->is_object()) return std::nullopt;
  // The total is read on its own, so a reply whose rows are missing or malformed can still carry
  // the count.
  ranking.total = TotalOf(*data);
  const nlohmann::json* list = Member(*data, "diff");
  // An array with np=1; an object keyed "0", "1" ... without it.
  if (list == nullptr || (!list->is_array() && !list->is_object())) return ranking;
  const PeriodFields& fields = FieldsOf(period);
  DroppedRows dropped("stock ranking time");
  for (const nlohmann::json& row : *list) {
    // The loop stops at the cap even when the reply sends more, so rows never exceed
    // kMaxRankingRows.
    if (CountOf(ranking.rows) == kMaxRankingRows) break;
    if (!row.is_object()) continue;
    RankedStock stock = StockOf(row, fields, dropped);
    // The code is checked after the row is built. A row dropped here may already have noted its
    // time stamp in `dropped`.
    if (!IsSixDigits(stock.code)) continue;
    ranking.rows.push_back(std::move(stock));
  }
  return ranking;
}

}  // namespace zembrin::live
