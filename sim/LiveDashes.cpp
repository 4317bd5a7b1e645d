// SPDX-License-Identifier: GPL-3.0-or-later
// The `dashes` fault: "-" wherever a figure belongs, as the services send it for a figure they do
// not have (a new board, a suspended stock, a field they stopped filling). Names, codes, dates
// and time stamps stay, so that a reader that keeps the row has something to key it by.
#include <nlohmann/json.hpp>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "sim/LivePages.h"

namespace zembrin::sim {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kDash = "-";

// The push services' fields that name or date a row rather than measure it.
bool KeepsPushField(std::string_view key) {
  constexpr std::array<std::string_view, 4> kKept = {"f12", "f13", "f14", "f124"};
  for (const std::string_view kept : kKept) {
    if (key == kept) return true;
  }
  return false;
}

// The report services' columns that are no figures: dates, codes, the class code, the flag.
bool KeepsReportField(std::string_view key) {
  return key.find("DATE") != std::string_view::npos || key.find("CODE") != std::string_view::npos ||
         key == "ORG_TYPE" || key == "IS_COMPLETE";
}

// "2026-12-11,1.0,2.0" -> "2026-12-11,-,-": the first column is the row's date or minute.
std::string DashedKline(const std::string& row) {
  const std::size_t comma = row.find(',');
  if (comma == std::string::npos) return row;
  std::string dashed = row.substr(0, comma);
  for (std::size_t at = comma; at != std::string::npos; at = row.find(',', at + 1)) {
    dashed.append(",").append(kDash);
  }
  return dashed;
}

void DashRows(Json& rows, bool (*keeps)(std::string_view)) {
  for (Json& row : rows) {
    if (!row.is_object()) continue;
    for (auto it = row.begin(); it != row.end(); ++it) {
      if (keeps(it.key())) continue;
      // The report services send numbers as numbers; the push services any value.
      if (keeps == &KeepsReportField && !it.value().is_number()) continue;
      it.value() = kDash;
    }
  }
}

std::string DashedJson(const std::string& body) {
  Json reply = Json::parse(body, nullptr, false);
  if (reply.is_discarded()) return body;
  if (Json* data = reply.contains("data") ? &reply["data"] : nullptr; data && data->is_object()) {
    // Flow and price klines, and the session's minutes: comma rows led by their date or minute.
    for (const char* rows : {"klines", "trends"}) {
      if (!data->contains(rows) || !(*data)[rows].is_array()) continue;
      for (Json& row : (*data)[rows]) {
        if (row.is_string()) row = DashedKline(row.get<std::string>());
      }
    }
    if (data->contains("diff")) DashRows((*data)["diff"], &KeepsPushField);
  }
  if (Json* result = reply.contains("result") ? &reply["result"] : nullptr;
      result && result->is_object() && result->contains("data")) {
    DashRows((*result)["data"], &KeepsReportField);
  }
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One `name="a~b~c";` line with the pieces at `dashed` replaced; the text is GBK, whose bytes
// never hold the separator as the second byte of a name in the simulator's universe.
std::string DashedQuoteLine(std::string_view line, char separator,
                            std::initializer_list<std::size_t> dashed) {
  const std::size_t open = line.find("=\"");
  const std::size_t close = line.rfind('"');
  if (open == std::string_view::npos || close <= open + 2) return std::string(line);
  std::vector<std::string> pieces;
  std::string_view value = line.substr(open + 2, close - open - 2);
  for (std::size_t at = 0;;) {
    const std::size_t next = value.find(separator, at);
    pieces.emplace_back(value.substr(at, next - at));
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  for (const std::size_t index : dashed) {
    if (index < pieces.size()) pieces[index].assign(1, kDash.front());
  }
  std::string out(line.substr(0, open + 2));
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += separator;
    out += pieces[i];
  }
  out += line.substr(close);
  return out;
}

std::string DashedQuotes(const std::string& body, char separator,
                         std::initializer_list<std::size_t> dashed) {
  std::string out;
  std::size_t at = 0;
  while (at < body.size()) {
    const std::size_t end = body.find('\n', at);
    const std::string_view line =
        std::string_view(body).substr(at, end == std::string::npos ? std::string::npos : end - at);
    out += DashedQuoteLine(line, separator, dashed);
    if (end == std::string::npos) break;
    out += '\n';
    at = end + 1;
  }
  return out;
}

}  // namespace

SimAnswer WithDashes(SimAnswer answer, Site site) {
  switch (site) {
    case Site::kLiveQuote1:
      // Price, previous close, open; change and its percentage.
      answer.body = DashedQuotes(answer.body, '~', {3, 4, 5, 31, 32});
      break;
    case Site::kLiveQuote2:
      // Open, previous close, price, high, low.
      answer.body = DashedQuotes(answer.body, ',', {1, 2, 3, 4, 5});
      break;
    default:
      answer.body = DashedJson(answer.body);
      break;
  }
  return answer;
}

}  // namespace zembrin::sim
