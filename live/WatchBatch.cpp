// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/WatchBatch.h"

#include <nlohmann/json.hpp>

#include "live/JsonFields.h"
#include "live/ServiceUrls.h"
#include "market/Exchange.h"

namespace zembrin::live {

// Joins the secids of the first kWatchBatchSize codes that Secid accepts. Refused codes do not
// count toward the limit. For example, ["600000", "abc", "000001"] gives "1.600000,0.000001".
std::optional<Text> WatchBatchUrl(std::string_view base, std::span<const Text> codes) {
  Text secids;
  std::size_t used = 0;
  for (const Text& code : codes) {
    if (used == kWatchBatchSize) break;
    const std::optional<Text> secid = Secid(code);
    if (!secid) continue;
    if (!secids.empty()) secids += ',';
    secids += *secid;
    ++used;
  }
  // When no code is accepted, no URL is built, so the caller sends no request.
  if (secids.empty()) return std::nullopt;
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return JoinTexts(base, "/api/qt/ulist.np/get?fltt=2&invt=2&fields=", kWatchFields,
                   "&secids=", secids);
}

std::optional<std::vector<WatchQuote>> ReadWatchBatch(std::string_view body) {
  const std::optional<nlohmann::json> reply = ParseObject(body);
  if (!reply) return std::nullopt;
  const nlohmann::json* data = Member(*reply, "data");
  if (data == nullptr) return std::nullopt;
  std::vector<WatchQuote> quotes;
  // A null `data` yields an empty list, which is an answer, unlike nullopt.
  if (data->is_null()) return quotes;
  const nlohmann::json* diff = Member(*data, "diff");
  // Sent as an array, or as an object keyed "0", "1", ... by some of the service's hosts.
  if (diff == nullptr || (!diff->is_array() && !diff->is_object())) return quotes;
  for (const nlohmann::json& row : *diff) {
    // The loop stops at the batch size even if the reply carries more rows.
    if (quotes.size() == kWatchBatchSize) break;
    if (!row.is_object()) continue;
    WatchQuote quote;
    quote.code = TextOf(Member(row, "f12"));
    // The code is checked before any other field is read, so a rejected row costs no further
    // parsing.
    if (!IsSixDigits(quote.code)) continue;
    quote.name = TextOf(Member(row, "f14"));
    quote.price = FigureOf(Member(row, "f2"));
    quote.changePercent = FigureOf(Member(row, "f3"));
    quote.mainNet = FigureOf(Member(row, "f62"));
    quote.mainPercent = FigureOf(Member(row, "f184"));
    quote.superLargeNet = FigureOf(Member(row, "f66"));
    quote.superLargePercent = FigureOf(Member(row, "f69"));
    quote.largeNet = FigureOf(Member(row, "f72"));
    quote.largePercent = FigureOf(Member(row, "f75"));
    quote.mediumNet = FigureOf(Member(row, "f78"));
    quote.mediumPercent = FigureOf(Member(row, "f81"));
    quote.smallNet = FigureOf(Member(row, "f84"));
    quote.smallPercent = FigureOf(Member(row, "f87"));
    quote.mainNet5Day = FigureOf(Member(row, "f164"));
    // A time stamp that MarketSecondsOf rejects simply leaves `time` empty and is noted nowhere.
    quote.time = MarketSecondsOf(Member(row, "f124"));
    quotes.push_back(std::move(quote));
  }
  return quotes;
}

}  // namespace zembrin::live
