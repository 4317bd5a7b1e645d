// SPDX-License-Identifier: GPL-3.0-or-later
// The sector ranking: industry, concept or region boards (fs t:2, t:3, t:1) with their net flow
// by order size over today, 5 or 10 days (fid f62, f164, f174), sorted by main net inflow, plus
// one board too new to have figures, which sends "-" in every number as the service does. The
// service sends at most 100 boards a page whatever pz asks.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "sim/ClistBoards.h"
#include "sim/LivePages.h"
#include "sim/LiveQuery.h"
#include "sim/Random.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

using live::Json;

constexpr int kNewBoardNumber = 1589;
constexpr int kMaxPageNumber = 10000;
constexpr const char8_t* kRegions[] = {
    u8"北京板块", u8"天津板块", u8"河北板块", u8"山西板块", u8"内蒙古",   u8"辽宁板块",
    u8"吉林板块", u8"黑龙江",   u8"上海板块", u8"江苏板块", u8"浙江板块", u8"安徽板块",
    u8"福建板块", u8"江西板块", u8"山东板块", u8"河南板块", u8"湖北板块", u8"湖南板块",
    u8"广东板块", u8"广西板块", u8"海南板块", u8"重庆板块", u8"四川板块", u8"贵州板块",
    u8"云南板块", u8"西藏板块", u8"陕西板块", u8"甘肃板块", u8"青海板块", u8"宁夏板块",
    u8"新疆板块"};
static_assert(std::size(kRegions) == kRegionBoards);

enum class Kind { kIndustry, kConcept, kRegion };

Kind KindOf(const std::string& filter) {
  if (filter.find("t:3") != std::string::npos) return Kind::kConcept;
  if (filter.find("t:1") != std::string::npos && filter.find("t:1") + 3 == filter.size()) {
    return Kind::kRegion;
  }
  return Kind::kIndustry;
}

// The period's fields: today's, or the 5- and 10-day sums.
struct PeriodFields {
  int days;
  const char* change;
  const char* net[10];
  const char* leader[2];
};

const PeriodFields& PeriodOf(const std::string& sortField) {
  static const PeriodFields kToday{
      1,
      "f3",
      {"f62", "f184", "f66", "f69", "f72", "f75", "f78", "f81", "f84", "f87"},
      {"f204", "f205"}};
  static const PeriodFields kFive{
      5,
      "f109",
      {"f164", "f165", "f166", "f167", "f168", "f169", "f170", "f171", "f172", "f173"},
      {"f257", "f258"}};
  static const PeriodFields kTen{
      10,
      "f160",
      {"f174", "f175", "f176", "f177", "f178", "f179", "f180", "f181", "f182", "f183"},
      {"f260", "f261"}};
  if (sortField == "f164") return kFive;
  if (sortField == "f174") return kTen;
  return kToday;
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

// One board's figures over the period: the sums of its sector's days, scaled for boards that
// are not the sector itself (a concept or a region holds a part of several sectors' trade).
struct BoardFigures {
  int sector = 0;
  double change = 0;    // per cent over the period
  double turnover = 0;  // yuan
  live::Buckets buckets;
};

BoardFigures FiguresOf(int sector, double scale, const std::vector<std::vector<SectorDay>>& days) {
  BoardFigures figures;
  figures.sector = sector;
  double growth = 1;
  for (const std::vector<SectorDay>& board : days) {
    const SectorDay& day = board[static_cast<std::size_t>(sector)];
    const live::Buckets b = live::BucketsOf(day.flows);
    growth *= 1 + day.averageChange / 100.0;
    figures.turnover += day.amount * 10000.0 * scale;
    figures.buckets.small += b.small * scale;
    figures.buckets.medium += b.medium * scale;
    figures.buckets.large += b.large * scale;
    figures.buckets.superLarge += b.superLarge * scale;
  }
  figures.change = (growth - 1) * 100.0;
  return figures;
}

BoardRow Row(int boardNumber, const std::string& nameUtf8, const BoardFigures& figures,
             const PeriodFields& period, const MarketMoment& moment) {
  const live::Buckets& b = figures.buckets;
  auto share = [&](double yuan) {
    return live::Round(figures.turnover > 0 ? yuan / figures.turnover * 100 : 0, 2);
  };
  const double level =
      600.0 +
      2400.0 * Uniform(0x5EC70000 + static_cast<std::uint64_t>(boardNumber), kStreamSector, 1);
  const Stock* leader = Leader(figures.sector, moment);
  BoardRow row;
  row.mainNet = live::Round(b.superLarge, 1) + live::Round(b.large, 1);
  Json& j = row.json;
  j["f12"] = BoardCode(boardNumber);
  j["f14"] = nameUtf8;
  j["f2"] = live::Round(level * (1 + figures.change / 100.0), 2);
  j[period.change] = live::Round(figures.change, 2);
  // Main is the sum of its rounded parts, as the service's figures add up.
  const double main = live::Round(b.superLarge, 1) + live::Round(b.large, 1);
  const double nets[] = {main,    main,     b.superLarge, b.superLarge, b.large,
                         b.large, b.medium, b.medium,     b.small,      b.small};
  for (std::size_t i = 0; i < std::size(nets); ++i) {
    j[period.net[i]] = i % 2 == 0 ? live::Round(nets[i], 1) : share(nets[i]);
  }
  j[period.leader[0]] = leader == nullptr ? "-" : GbkToUtf8(leader->name);
  j[period.leader[1]] = leader == nullptr ? "-" : leader->code;
  j["f124"] = UnixTime(moment);
  return row;
}

std::vector<BoardRow> Boards(Kind kind, const PeriodFields& period, const MarketMoment& moment) {
  // The period's days, the session day first.
  std::vector<std::vector<SectorDay>> days{SectorBoard(moment)};
  for (DayNumber day = moment.sessionDay; static_cast<int>(days.size()) < period.days;) {
    day = PreviousTradingDay(day);
    days.push_back(SectorBoard(MarketMoment{day, kSessionMinutes}));
  }
  const int sectors = static_cast<int>(Sectors().size());
  std::vector<BoardRow> rows;
  switch (kind) {
    case Kind::kIndustry:
      for (int sector = 0; sector < sectors; ++sector) {
        const Sector& s = Sectors()[static_cast<std::size_t>(sector)];
        rows.push_back(
            Row(s.boardNumber, GbkToUtf8(s.name), FiguresOf(sector, 1.0, days), period, moment));
      }
      break;
    case Kind::kConcept:
      for (int i = 0; i < kConceptBoards; ++i) {
        const double scale =
            0.05 + 0.6 * Uniform(0xC0C0 + static_cast<std::uint64_t>(i), kStreamSector, 2);
        const std::string name = reinterpret_cast<const char*>(u8"概念") + std::to_string(101 + i);
        rows.push_back(Row(kFirstConceptBoard + i, name,
                           FiguresOf(ConceptBoardSector(i, sectors), scale, days), period, moment));
      }
      break;
    case Kind::kRegion:
      for (int i = 0; i < static_cast<int>(std::size(kRegions)); ++i) {
        const double scale =
            0.1 + 0.8 * Uniform(0x4E61 + static_cast<std::uint64_t>(i), kStreamSector, 3);
        rows.push_back(Row(kFirstRegionBoard + i, reinterpret_cast<const char*>(kRegions[i]),
                           FiguresOf(RegionBoardSector(i, sectors), scale, days), period, moment));
      }
      break;
  }
  return rows;
}

Json NewBoard(const PeriodFields& period, const MarketMoment& moment) {
  Json j;
  j["f12"] = BoardCode(kNewBoardNumber);
  j["f14"] = reinterpret_cast<const char*>(u8"新兴产业");
  j["f2"] = "-";
  j[period.change] = "-";
  for (const char* field : period.net) j[field] = "-";
  j[period.leader[0]] = "-";
  j[period.leader[1]] = "-";
  j["f124"] = UnixTime(moment);
  return j;
}

}  // namespace

SimAnswer LiveSectorAnswer(const SimRequest& request, const MarketMoment& moment, Variant variant) {
  if (variant == Variant::kNoData) return live::JsonAnswer(ClistEnvelope(nullptr));
  const PeriodFields& period = PeriodOf(live::Param(request, "fid"));
  std::vector<BoardRow> rows = Boards(KindOf(live::Param(request, "fs")), period, moment);
  // po=1 (the default) ranks the biggest inflow first, po=0 the biggest outflow; the board
  // without figures comes last either way.
  const bool descending = live::Param(request, "po") != "0";
  std::stable_sort(rows.begin(), rows.end(), [descending](const BoardRow& a, const BoardRow& b) {
    return descending ? a.mainNet > b.mainNet : a.mainNet < b.mainNet;
  });
  Json all = Json::array();
  for (BoardRow& row : rows) all.push_back(std::move(row.json));
  all.push_back(NewBoard(period, moment));
  if (variant == Variant::kSingleRow) all.erase(all.begin() + 1, all.end());
  // A bigger pz is not refused: it gets the service's largest page.
  const int size = std::min(live::Count(live::Param(request, "pz"), 1, 1'000'000).value_or(20),
                            kMaxClistPageSize);
  const int page = live::Count(live::Param(request, "pn"), 1, kMaxPageNumber).value_or(1);
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(size);
  if (first >= all.size()) return live::JsonAnswer(ClistEnvelope(nullptr));
  Json diff = Json::array();
  for (std::size_t i = first; i < std::min(all.size(), first + static_cast<std::size_t>(size));
       ++i) {
    diff.push_back(all[i]);
  }
  Json data;
  data["total"] = all.size();
  data["diff"] = std::move(diff);
  return live::JsonAnswer(ClistEnvelope(std::move(data)));
}

}  // namespace zembrin::sim
