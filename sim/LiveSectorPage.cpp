// SPDX-License-Identifier: GPL-3.0-or-later
// The sector ranking: industry boards with today's net flow by order size, sorted by main net
// inflow (f62), plus one board too new to have figures, which sends "-" in every number as the
// service does.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "sim/Random.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

using live::Json;

constexpr int kNewBoardNumber = 1589;
constexpr int kMaxPageSize = 10000;

std::string BoardCode(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "BK" + digits;
}

// Beijing time of the moment as Unix seconds.
long long UnixTime(const MarketMoment& moment) {
  const long long clock = ClockAtSessionMinute(moment.sessionMinute);
  return static_cast<long long>(moment.sessionDay) * 86400 + clock * 60 - 8 * 3600;
}

// The stock of the universe in the sector that gained most today; nullptr when the universe
// holds none of the sector's stocks.
const Stock* Leader(int sector, const MarketMoment& moment) {
  const Stock* leader = nullptr;
  double best = 0;
  for (const Stock& stock : Stocks()) {
    if (stock.sector != sector) continue;
    const double change = RecentDays(stock, moment, 1).front().ChangePercent();
    if (leader == nullptr || change > best) {
      leader = &stock;
      best = change;
    }
  }
  return leader;
}

struct BoardRow {
  double mainNet = 0;
  Json json;
};

BoardRow Row(const SectorDay& day, const MarketMoment& moment) {
  const Sector& sector = Sectors()[static_cast<std::size_t>(day.sector)];
  const live::Buckets b = live::BucketsOf(day.flows);
  const double turnover = day.amount * 10000.0;
  auto share = [&](double yuan) {
    return live::Round(turnover > 0 ? yuan / turnover * 100 : 0, 2);
  };
  const double level = 600.0 + 2400.0 * Uniform(0x5EC70000 + static_cast<std::uint64_t>(day.sector),
                                                kStreamSector, 1);
  const Stock* leader = Leader(day.sector, moment);
  BoardRow row;
  row.mainNet = b.Main();
  Json& j = row.json;
  j["f12"] = BoardCode(sector.boardNumber);
  j["f14"] = GbkToUtf8(sector.name);
  j["f2"] = live::Round(level * (1 + day.averageChange / 100.0), 2);
  j["f3"] = live::Round(day.averageChange, 2);
  j["f62"] = b.Main();
  j["f184"] = share(b.Main());
  j["f66"] = b.superLarge;
  j["f69"] = share(b.superLarge);
  j["f72"] = b.large;
  j["f75"] = share(b.large);
  j["f78"] = b.medium;
  j["f81"] = share(b.medium);
  j["f84"] = b.small;
  j["f87"] = share(b.small);
  j["f204"] = leader == nullptr ? "-" : GbkToUtf8(leader->name);
  j["f205"] = leader == nullptr ? "-" : leader->code;
  j["f124"] = UnixTime(moment);
  return row;
}

Json NewBoard(const MarketMoment& moment) {
  Json j;
  j["f12"] = BoardCode(kNewBoardNumber);
  j["f14"] = reinterpret_cast<const char*>(u8"新兴产业");
  for (const char* field :
       {"f2", "f3", "f62", "f184", "f66", "f69", "f72", "f75", "f78", "f81", "f84", "f87"}) {
    j[field] = "-";
  }
  j["f204"] = "-";
  j["f205"] = "-";
  j["f124"] = UnixTime(moment);
  return j;
}

}  // namespace

SimAnswer LiveSectorAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  Json body;
  body["rc"] = 0;
  body["rt"] = 6;
  body["svr"] = 0;
  body["lt"] = 1;
  body["full"] = 1;
  body["dlmkts"] = "";
  if (variant == Variant::kNoData) {
    body["data"] = nullptr;
    return live::JsonAnswer(body);
  }
  std::vector<BoardRow> rows;
  for (const SectorDay& day : SectorBoard(moment)) rows.push_back(Row(day, moment));
  // po=1 (the default) ranks the biggest inflow first, po=0 the biggest outflow; the board
  // without figures comes last either way.
  const bool descending = live::Param(request, "po") != "0";
  std::stable_sort(rows.begin(), rows.end(), [descending](const BoardRow& a, const BoardRow& b) {
    return descending ? a.mainNet > b.mainNet : a.mainNet < b.mainNet;
  });
  Json all = Json::array();
  for (BoardRow& row : rows) all.push_back(std::move(row.json));
  all.push_back(NewBoard(moment));
  if (variant == Variant::kSingleRow) all.erase(all.begin() + 1, all.end());
  const int size = live::Count(live::Param(request, "pz"), 1, kMaxPageSize).value_or(20);
  const int page = live::Count(live::Param(request, "pn"), 1, kMaxPageSize).value_or(1);
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(size);
  if (first >= all.size()) {
    body["data"] = nullptr;
    return live::JsonAnswer(body);
  }
  Json diff = Json::array();
  for (std::size_t i = first; i < std::min(all.size(), first + static_cast<std::size_t>(size));
       ++i) {
    diff.push_back(all[i]);
  }
  Json data;
  data["total"] = all.size();
  data["diff"] = std::move(diff);
  body["data"] = std::move(data);
  return live::JsonAnswer(body);
}

}  // namespace zembrin::sim
