// SPDX-License-Identifier: GPL-3.0-or-later
// What the live market-data services answer, as plain values. Every reader in live/ produces
// one of these and the local store keeps them. A figure the reply lacks, or sends as "-", is an
// empty optional: nothing is ever invented. Names are GBK texts like every other text here.
#pragma once

#include <optional>
#include <vector>

#include "market/Exchange.h"
#include "text/Text.h"

namespace zembrin::live {

using Figure = std::optional<double>;

// One closed (or still open) trading day of net flow by order size. Amounts in yuan,
// percentages of the day's turnover.
struct FlowDay {
  Text date;  // "2023-12-18"
  Figure mainNet, smallNet, mediumNet, largeNet, superLargeNet;
  Figure mainPercent, smallPercent, mediumPercent, largePercent, superLargePercent;
  Figure close, changePercent;
  bool operator==(const FlowDay&) const = default;
};

struct FlowHistory {
  Text name;                  // the stock's name, empty when the reply has none
  std::vector<FlowDay> days;  // oldest first
  bool operator==(const FlowHistory&) const = default;
};

// One minute of the latest trading day: cumulative yuan since the open.
struct FlowMinute {
  Text time;  // "2024-06-19 09:31"
  Figure mainNet, smallNet, mediumNet, largeNet, superLargeNet;
  bool operator==(const FlowMinute&) const = default;
};

struct LiveQuote {
  Text name;
  Figure price, previousClose, change, changePercent;
  bool operator==(const LiveQuote&) const = default;
};

// One board of today's sector flow ranking. Amounts in yuan, percentages of turnover.
struct SectorFlowRow {
  Text boardCode, name;
  Figure changePercent, mainNet, mainPercent;
  Figure superLargeNet, superLargePercent, largeNet, largePercent;
  Figure mediumNet, mediumPercent, smallNet, smallPercent;
  Text leaderName, leaderCode;    // the board's leading stock
  std::optional<long long> time;  // seconds since the epoch, as the service stamps it
  bool operator==(const SectorFlowRow&) const = default;
};

// One holder-count report; report dates are irregular.
struct HolderCountReport {
  Text endDate;  // "2026-09-30"
  Figure holderCount, holderCountChange, holderCountChangePercent, averageShares;
  bool operator==(const HolderCountReport&) const = default;
};

// One holder class of one holder-class report.
struct HolderClassRow {
  Text reportDate;  // "2026-09-30"
  Text classCode;   // "01" fund ... "07" corporation, as the service numbers them
  Figure organisationCount, sharesPercent, changePercent;
  bool operator==(const HolderClassRow&) const = default;
};

// One report date of the holder classes and whether its institutions are all in: a quarter's
// report is published while funds are still reporting, and is "incomplete" for weeks.
struct HolderReportDate {
  Text date;                     // "2025-12-31"
  std::optional<bool> complete;  // nullopt when the reply does not say
  bool operator==(const HolderReportDate&) const = default;
};

// The stock scores behind the clinic page, one trading day.
struct StockScore {
  Text tradeDate;
  Figure primeCost, organisationParticipation, totalScore, rank, rankChange, focus;
  bool operator==(const StockScore&) const = default;
};

// One listed A share, as the full listing names it.
struct Security {
  Text code;  // six digits
  Text name;  // GBK, "贵州茅台"
  Exchange exchange = Exchange::kShanghai;
  bool operator==(const Security&) const = default;
};

// One page of the full A-share listing.
struct SecurityPage {
  int total = 0;  // securities in the whole listing, as the service counts them
  std::vector<Security> rows;
  bool operator==(const SecurityPage&) const = default;
};

}  // namespace zembrin::live
