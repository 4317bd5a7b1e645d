// SPDX-License-Identifier: GPL-3.0-or-later
// Services 4 to 7: JSON objects whose fields are read by name.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "live/JsonFields.h"
#include "live/Readers.h"
#include "live/SectorBoards.h"

namespace zembrin::live {
namespace {

// The row list of `reply[outer][inner]`: nullopt when the outer object is null or missing (the
// service's "nothing for this code"), an empty list when it has no rows.
std::optional<std::vector<const nlohmann::json*>> Rows(const nlohmann::json& reply,
                                                       std::string_view outer,
                                                       std::string_view inner, int cap) {
  // The outer member must be an object; an array, string or number there is taken like a missing
  // one, so the reader reports the body as no answer of its service rather than as a reply with no
  // rows.
  const nlohmann::json* holder = Member(reply, outer);
  if (holder == nullptr || !holder->is_object()) return std::nullopt;
  std::vector<const nlohmann::json*> rows;
  const nlohmann::json* list = Member(*holder, inner);
  // Once the outer object is present the service has answered, so a missing or unusable inner list
  // gives an empty row list, not nullopt.
  if (list == nullptr) return rows;
  // The push service sends an array with np=1 and an object keyed "0", "1" ... without it.
  if (!list->is_array() && !list->is_object()) return rows;
  // Iterating either an array or an object yields the row values; entries that are not objects are
  // skipped and do not count toward `cap`.
  for (const nlohmann::json& row : *list) {
    // The cap is checked before each push, so at most `cap` rows are kept: with cap 50 and 60
    // object rows, the first 50 in iteration order.
    if (CountOf(rows) == cap) break;
    if (row.is_object()) rows.push_back(&row);
  }
  return rows;
}

// The rows of a datacenter reply, pointing into `reply`, which must outlive them.
std::optional<std::vector<const nlohmann::json*>> ResultRows(
    const std::optional<nlohmann::json>& reply, int cap) {
  // No parsed object means the body was no JSON object at all, which is told apart from an answer
  // without rows.
  if (!reply) return std::nullopt;
  return Rows(*reply, "result", "data", cap);
}

// Only a string value is read, so a numeric date gives empty. Every caller treats an empty result
// as a row to drop, because the date is the row's key.
Text DateField(const nlohmann::json& row, std::string_view name) {
  const nlohmann::json* value = Member(row, name);
  if (value == nullptr || !value->is_string()) return {};
  return DateOf(value->get_ref<const std::string&>());
}

// "1" or 1: complete, "0" or 0: still being filled in; anything else says nothing.
std::optional<bool> CompletenessOf(const nlohmann::json* value) {
  // Example: "1" or 1 gives true, "0" or 0 gives false. A 2, a 1.0 (not an integer), a JSON
  // boolean or any other string gives nullopt.
  if (value == nullptr) return std::nullopt;
  if (value->is_string()) {
    const std::string& flag = value->get_ref<const std::string&>();
    if (flag == "1") return true;
    if (flag == "0") return false;
    return std::nullopt;
  }
  if (value->is_number_integer()) {
    const long long flag = value->get<long long>();
    if (flag == 1) return true;
    if (flag == 0) return false;
  }
  return std::nullopt;
}

// "01" as sent; a number 1 as "01".
Text ClassCodeOf(const nlohmann::json* value) {
  // A string must be exactly two ASCII digits: "01" is kept, while "1", "A1" or "001" become
  // empty. An integer in 0..99 is zero-padded. Anything else is empty.
  if (value == nullptr) return {};
  if (value->is_string()) {
    const std::string& code = value->get_ref<const std::string&>();
    return code.size() == 2 && code[0] >= '0' && code[0] <= '9' && code[1] >= '0' && code[1] <= '9'
               ? Text(code)
               : Text();
  }
  if (value->is_number_integer()) {
    const long long number = value->get<long long>();
    if (number < 0 || number > 99) return {};
    // For 7 the digits are '0' + 0 and '0' + 7, giving "07". For 42 they give "42".
    char digits[3] = {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10),
                      '\0'};
    return Text(digits);
  }
  return {};
}

}  // namespace

std::optional<std::vector<SectorFlowRow>> ReadSectorFlow(std::string_view body) {
  // The sector reader is the today ranking of one page; the page's `total` is discarded here.
  std::optional<SectorFlowPage> page = ReadSectorFlowPage(body, FlowPeriod::kToday);
  if (!page) return std::nullopt;
  return std::move(page->rows);
}

std::optional<std::vector<HolderCountReport>> ReadHolderCounts(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  const auto rows = ResultRows(reply, kMaxHolderCountReports);
  if (!rows) return std::nullopt;
  std::vector<HolderCountReport> reports;
  DroppedRows dropped("holder counts");
  for (const nlohmann::json* row : *rows) {
    HolderCountReport report;
    report.endDate = DateField(*row, "END_DATE");
    // A report without a readable end date is dropped; its other figures may still stay empty on
    // kept rows.
    if (report.endDate.empty()) {
      dropped.Note(Member(*row, "END_DATE"));
      continue;
    }
    report.holderCount = FigureOf(Member(*row, "HOLDER_NUM"));
    report.holderCountChange = FigureOf(Member(*row, "HOLDER_NUM_CHANGE"));
    report.holderCountChangePercent = FigureOf(Member(*row, "HOLDER_NUM_RATIO"));
    report.averageShares = FigureOf(Member(*row, "AVG_HOLD_NUM"));
    reports.push_back(std::move(report));
  }
  return reports;
}

std::optional<std::vector<HolderClassRow>> ReadHolderClasses(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  const auto rows = ResultRows(reply, kMaxHolderClassRows);
  if (!rows) return std::nullopt;
  std::vector<HolderClassRow> classes;
  DroppedRows dropped("holder classes");
  for (const nlohmann::json* row : *rows) {
    HolderClassRow holderClass;
    holderClass.reportDate = DateField(*row, "REPORT_DATE");
    if (holderClass.reportDate.empty()) {
      dropped.Note(Member(*row, "REPORT_DATE"));
      continue;
    }
    holderClass.classCode = ClassCodeOf(Member(*row, "ORG_TYPE"));
    // A row without a usable class code is skipped without being noted, unlike a row without a
    // date.
    if (holderClass.classCode.empty()) continue;
    holderClass.organisationCount = FigureOf(Member(*row, "TOTAL_ORG_NUM"));
    holderClass.sharesPercent = FigureOf(Member(*row, "TOTAL_SHARES_RATIO"));
    holderClass.changePercent = FigureOf(Member(*row, "CHANGE_RATIO"));
    classes.push_back(std::move(holderClass));
  }
  return classes;
}

std::optional<std::vector<Text>> ReadHolderClassReportDates(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  const auto rows = ResultRows(reply, kMaxHolderClassRows);
  if (!rows) return std::nullopt;
  std::vector<Text> dates;
  DroppedRows dropped("holder report dates");
  for (const nlohmann::json* row : *rows) {
    // At most kMaxReportDates distinct dates are kept, out of up to kMaxHolderClassRows rows read.
    if (CountOf(dates) == kMaxReportDates) break;
    Text date = DateField(*row, "REPORT_DATE");
    if (date.empty()) {
      dropped.Note(Member(*row, "REPORT_DATE"));
      continue;
    }
    // A repeated date keeps its first place. Rows 2025-12-31, 2025-12-31, 2025-09-30 give two
    // dates.
    if (std::find(dates.begin(), dates.end(), date) != dates.end()) continue;
    dates.push_back(std::move(date));
  }
  return dates;
}

std::optional<std::vector<HolderReportDate>> ReadHolderClassReports(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  const auto rows = ResultRows(reply, kMaxHolderClassRows);
  if (!rows) return std::nullopt;
  std::vector<HolderReportDate> reports;
  DroppedRows dropped("holder report dates");
  for (const nlohmann::json* row : *rows) {
    Text date = DateField(*row, "REPORT_DATE");
    if (date.empty()) {
      dropped.Note(Member(*row, "REPORT_DATE"));
      continue;
    }
    const std::optional<bool> complete = CompletenessOf(Member(*row, "IS_COMPLETE"));
    // This is a linear search over at most kMaxReportDates kept entries.
    const auto same = std::find_if(reports.begin(), reports.end(),
                                   [&](const HolderReportDate& kept) { return kept.date == date; });
    if (same != reports.end()) {
      // Only a false downgrades an entry. Complete then incomplete gives false. Nullopt then true
      // stays nullopt. False then true stays false.
      if (complete == false) same->complete = false;
      continue;
    }
    // This uses continue rather than break, so that rows past the cap can still mark an already
    // kept date incomplete.
    if (CountOf(reports) == kMaxReportDates) continue;
    reports.push_back({std::move(date), complete});
  }
  return reports;
}

std::optional<std::vector<StockScore>> ReadStockScores(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  const auto rows = ResultRows(reply, kMaxScoreRows);
  if (!rows) return std::nullopt;
  std::vector<StockScore> scores;
  DroppedRows dropped("stock scores");
  for (const nlohmann::json* row : *rows) {
    StockScore score;
    score.tradeDate = DateField(*row, "TRADE_DATE");
    if (score.tradeDate.empty()) {
      dropped.Note(Member(*row, "TRADE_DATE"));
      continue;
    }
    // Only the trade date is required; each score figure may stay empty on its own.
    score.primeCost = FigureOf(Member(*row, "PRIME_COST"));
    score.organisationParticipation = FigureOf(Member(*row, "ORG_PARTICIPATE"));
    score.totalScore = FigureOf(Member(*row, "TOTALSCORE"));
    score.rank = FigureOf(Member(*row, "RANK"));
    score.rankChange = FigureOf(Member(*row, "RANK_UP"));
    score.focus = FigureOf(Member(*row, "FOCUS"));
    scores.push_back(std::move(score));
  }
  return scores;
}

}  // namespace zembrin::live

namespace zembrin::live {

std::optional<SecurityPage> ReadSecurityPage(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  if (!reply) return std::nullopt;
  // Past the last page the service sends `data` null: a page with no rows, not a failure.
  const nlohmann::json* data = Member(*reply, "data");
  // A present but null `data` gives an empty page whose total is 0. A missing `data` falls through
  // to Rows and gives nullopt.
  if (data != nullptr && data->is_null()) return SecurityPage{};
  const auto rows = Rows(*reply, "data", "diff", kMaxSecurityPageRows);
  if (!rows) return std::nullopt;
  SecurityPage page;
  // Rows succeeded, so `data` is a non-null object here. A total of 5400 stays 5400, 1e9 is
  // clamped to 20000, and 0, a negative or a missing total leave 0. A fractional 5400.7 is
  // truncated to 5400 by the cast.
  const Figure total = FigureOf(Member(*data, "total"));
  if (total && *total > 0)
    page.total = static_cast<int>(std::min<double>(*total, kMaxListedSecurities));
  for (const nlohmann::json* row : *rows) {
    Security security;
    // The exchange is derived from the code through ListedExchangeOf, not from the f13 market
    // field.
    security.code = TextOf(Member(*row, "f12"));
    security.name = TextOf(Member(*row, "f14"));
    const std::optional<Exchange> exchange = ListedExchangeOf(security.code);
    if (!exchange || security.name.empty()) continue;
    security.exchange = *exchange;
    page.rows.push_back(std::move(security));
  }
  return page;
}

}  // namespace zembrin::live
