// SPDX-License-Identifier: GPL-3.0-or-later
// The full A-share listing: every stock of the universe by code, paged as the service pages it
// (at most 100 rows whatever the client asks), `data` null past the last page.
#include <algorithm>
#include <vector>

#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

using live::Json;

constexpr int kMaxListingPageSize = 100;

Json NullData() {
  Json body;
  body["rc"] = 0;
  body["data"] = nullptr;
  return body;
}

}  // namespace

bool IsListingRequest(const SimRequest& request) {
  const std::string filter = live::Param(request, "fs");
  return !filter.empty() && filter.find("m:90") == std::string::npos;
}

SimAnswer LiveListingAnswer(const SimRequest& request, Variant variant) {
  if (variant == Variant::kNoData) return live::JsonAnswer(NullData());
  std::vector<const Stock*> stocks;
  for (const Stock& stock : Stocks()) stocks.push_back(&stock);
  std::sort(stocks.begin(), stocks.end(),
            [](const Stock* a, const Stock* b) { return a->code < b->code; });
  // Erased rather than resized: GCC 12 at -O3 warns of the growing path resize never takes.
  if (variant == Variant::kSingleRow && stocks.size() > 1) {
    stocks.erase(stocks.begin() + 1, stocks.end());
  }
  const int size = std::min(live::Count(live::Param(request, "pz"), 1, 1'000'000).value_or(20),
                            kMaxListingPageSize);
  const int page = live::Count(live::Param(request, "pn"), 1, 1'000'000).value_or(1);
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(size);
  if (first >= stocks.size()) return live::JsonAnswer(NullData());
  Json diff = Json::array();
  for (std::size_t i = first; i < std::min(stocks.size(), first + static_cast<std::size_t>(size));
       ++i) {
    Json row;
    row["f12"] = stocks[i]->code;
    row["f13"] = IsShanghai(*stocks[i]) ? 1 : 0;
    row["f14"] = GbkToUtf8(stocks[i]->name);
    diff.push_back(std::move(row));
  }
  Json body;
  body["rc"] = 0;
  body["rt"] = 6;
  Json data;
  data["total"] = stocks.size();
  data["diff"] = std::move(diff);
  body["data"] = std::move(data);
  return live::JsonAnswer(body);
}

}  // namespace zembrin::sim
