// SPDX-License-Identifier: GPL-3.0-or-later
// One reader per live service: the reply body in, the plain values of Records.h out. A reader
// returns nullopt when the body is not that service's answer (not JSON, `data` or `result` null
// or missing, an unknown-code quote); otherwise the rows it could read, possibly none. Fields are
// read by name, unknown ones ignored; a missing, "-" or mistyped figure stays empty.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "live/Records.h"
#include "text/Text.h"

namespace zembrin::live {

// Rows accepted from one reply, at most what the service sends for the request we make.
inline constexpr int kMaxFlowDays = 250;           // about a year of trading days; it sends ~120
inline constexpr int kMaxFlowMinutes = 241;        // 09:30 (when sent) and 09:31 to 15:00
inline constexpr int kMaxSectorRows = 500;         // all pages; concept boards are ~450
inline constexpr int kMaxHolderCountReports = 50;  // pageSize=50
inline constexpr int kMaxHolderClassRows = 200;    // ps=200
inline constexpr int kMaxReportDates = 50;         // ps=50
inline constexpr int kMaxScoreRows = 50;           // pageSize=50

inline constexpr int kMaxSecurityPageRows = 200;    // pz=100
inline constexpr int kMaxListedSecurities = 20000;  // about 5 400 A shares are listed

// 1: push2his .../fflow/daykline/get; rows oldest first, as sent.
std::optional<FlowHistory> ReadFlowHistory(std::string_view body);

// 2: push2 .../fflow/kline/get with klt=1; cumulative rows of the latest day, as sent.
std::optional<std::vector<FlowMinute>> ReadFlowMinutes(std::string_view body);

// 3: quote station 1, GBK `v_sh600519="1~name~code~price~previous close~...";`.
std::optional<LiveQuote> ReadQuoteStation1(std::string_view body);

// 3': quote station 2, GBK `var hq_str_sh600000="name,open,previous close,price,...";`. The
// change and its percentage are worked out from the price and the previous close.
std::optional<LiveQuote> ReadQuoteStation2(std::string_view body);

// 4: push2 .../clist/get; boards in the order sent (the ranking).
std::optional<std::vector<SectorFlowRow>> ReadSectorFlow(std::string_view body);

// 5: RPT_HOLDERNUM_DET; reports in the order sent (newest first, as asked).
std::optional<std::vector<HolderCountReport>> ReadHolderCounts(std::string_view body);

// 6: RPT_F10_MAIN_ORGHOLDDETAILS for one report date; one row per class sent.
std::optional<std::vector<HolderClassRow>> ReadHolderClasses(std::string_view body);

// 6, first step: RPT_F10_MAIN_ORGHOLD; the distinct report dates in the order sent.
std::optional<std::vector<Text>> ReadHolderClassReportDates(std::string_view body);

// 6, first step with IS_COMPLETE asked: each distinct date once, in the order sent; a date sent
// both complete and incomplete is incomplete.
std::optional<std::vector<HolderReportDate>> ReadHolderClassReports(std::string_view body);

// 7: RPT_DMSK_TS_STOCKNEW; trading days in the order sent (newest first, as asked).
std::optional<std::vector<StockScore>> ReadStockScores(std::string_view body);

// push2 .../clist/get with the A-share filters: one page of the listing. A row without a
// six-digit code of a known exchange or without a name is left out; the others are kept.
std::optional<SecurityPage> ReadSecurityPage(std::string_view body);

}  // namespace zembrin::live
