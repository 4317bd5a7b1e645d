// SPDX-License-Identifier: GPL-3.0-or-later
// Stocks ranked by main-force net inflow: the push service's clist with a stock filter, one
// request of the top kMaxRankingRows sorted by the service itself. The period's fields are the
// ones akshare (stock/stock_fund_em.py: stock_individual_fund_flow_rank and, for one board,
// stock_sector_fund_flow_summary with fs=b:BKxxxx) and stock-sdk
// (src/providers/eastmoney/fundFlow.ts: STOCK_RANK_CONFIG) ask for and read:
//   today  sort f62:  change f3,   main f62/f184, super-large f66/f69, large f72/f75,
//                     medium f78/f81, small f84/f87 (net yuan / per cent of turnover);
//   3 days sort f267: change f127, then f267 ... f276 in the same order;
//   5 days sort f164: change f109, then f164 ... f173;
//   10 days sort f174: change f160, then f174 ... f183.
// f12 code, f14 name, f2 price, f124 the quote's time. The market filters are the A-share
// boards as akshare (stock_feature/stock_hist_em.py, the spot lists) and efinance
// (common/config.py, FS_DICT) name them: Shanghai m:1 t:2 and t:23, Shenzhen m:0 t:6 and t:80,
// Beijing m:0 t:81 s:2048.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "live/Records.h"
#include "text/Text.h"

namespace zembrin::live {

// The page shows the top hundred; the service sends at most this many a page anyway.
inline constexpr int kMaxRankingRows = 100;

enum class RankPeriod { kToday, kThreeDays, kFiveDays, kTenDays };  // 今日 3日 5日 10日
enum class RankDirection { kInflow, kOutflow };  // largest inflow first, largest outflow first

struct RankScope {
  enum class Kind { kAllShares, kShanghai, kShenzhen, kBeijing, kBoard };
  Kind kind = Kind::kAllShares;
  Text boardCode;  // "BK0477" for kBoard
  bool operator==(const RankScope&) const = default;
};

// "BK" and four digits: the form of a board code the service's board filter takes.
bool IsBoardCode(std::string_view code);

// The top kMaxRankingRows stocks of `scope` over `period`, in `direction`. nullopt for a board
// scope whose code is not a board code.
std::optional<Text> StockRankingUrl(std::string_view base, RankPeriod period,
                                    RankDirection direction, const RankScope& scope);

// One stock of the ranking. Amounts in yuan over the period, percentages of its turnover.
struct RankedStock {
  Text code, name;
  Figure price, changePercent;
  Figure mainNet, mainPercent;
  Figure superLargeNet, superLargePercent, largeNet, largePercent;
  Figure mediumNet, mediumPercent, smallNet, smallPercent;
  std::optional<long long> time;  // seconds since the epoch, as the service stamps it
  bool operator==(const RankedStock&) const = default;
};

struct StockRanking {
  std::vector<RankedStock> rows;   // in the order sent, at most kMaxRankingRows
  std::optional<long long> total;  // stocks in the scope, as the service counts them
  bool operator==(const StockRanking&) const = default;
};

// A reply to StockRankingUrl for `period`. A row without a six-digit code is left out; a "-"
// figure stays empty. `data` null is an answer without rows: the service's answer for a board
// it does not know. No JSON object, or a reply without `data`, is none.
std::optional<StockRanking> ReadStockRanking(std::string_view body, RankPeriod period);

}  // namespace zembrin::live
