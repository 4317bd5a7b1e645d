// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows of the live services' values: the flow grid's rows and summary row, the
// quote strip's texts, the sector grid, the holder bars and the retail-holder trend. Pure
// functions, so that the live pages are tested apart from the window; a figure a reply lacks is
// an empty text here and an empty cell there, never a number made up.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "drawing/CurvePoint.h"
#include "live/Derived.h"
#include "live/Records.h"
#include "queries/FlowPage.h"
#include "queries/SectorPage.h"
#include "text/Text.h"

namespace zembrin {

// An amount in yuan as 万元 with two places ("-5823.44"); empty when absent.
Text LiveAmountText(const live::Figure& yuan);
// A percentage with two places and "%" ("-9.72%"); empty when absent.
Text LivePercentText(const live::Figure& percent);
// A price or any plain figure with two places ("8.41"); empty when absent.
Text LivePlainText(const live::Figure& value);

using FlowTexts = std::array<Text, kFlowColumns>;

// The flow grid in live mode: its header row, its rows in the FlowPage shape the classic page
// gives (so that row counts, colours and the trend grid work alike), and the summary row.
struct LiveFlowTable {
  FlowTexts headers;
  FlowPage page;        // rows as Run cells; rowMatches = rows + 1, as with a classic page
  FlowTexts summary;    // the summary row, caption in column 0
  Text summaryHeading;  // over the six summary labels in real-time mode
  Text name;            // the stock's name when the service sent one
};

// Daily flow: the newest `days` days, newest first. Columns: 0 date, 1 change %, 2 close,
// 3 主力占比, 4 小单净额, 5 中单净额, 6 大单净额, 7 超大单净额, 8 超大占比, 9 主力净流入.
// The summary row totals columns 4 to 7 and 9 over the shown days; a percentage has no total.
LiveFlowTable LiveHistoryTable(const live::FlowHistory& history, int days);

// Intraday flow: one row per five-minute interval reached, in the order of the day, holding
// what it added; the service gives no change, close or percentages per minute, so those cells
// stay empty. The summary row holds the day's totals.
LiveFlowTable LiveRealTimeTable(const std::vector<live::FlowMinute>& minutes);

// The quote strip's texts from a live quote; an empty text is a value the quote lacks, which
// leaves the strip's value as it was.
struct LiveQuoteTexts {
  Text name, price, change, percent;
};
LiveQuoteTexts LiveQuoteTextsOf(const live::LiveQuote& quote);

// The sector grid in live mode: 0 board, 1 leading stock, 2 change %, 3 小单净额, 4 中单净额,
// 5 大单净额, 6 超大单净额, 7 主力占比, 8 超大占比, 9 主力净流入. A reply that is no ranking is
// NoTableBody; a ranking without boards TooFewSectors.
struct LiveSectorTable {
  std::array<Text, kSectorColumns> headers;
  SectorPage page;
};
LiveSectorTable LiveSectorTableOf(const std::optional<std::vector<live::SectorFlowRow>>& rows);

// The holder page in live mode: six bars left to right, each with its value (0 when absent),
// its caption and its change text ("0.35%"; empty when absent).
struct LiveHolderBar {
  double value = 0;
  Text caption;
  Text change;
};
struct LiveHolderView {
  Text date;  // the report's date, "2026-09-30"
  std::array<LiveHolderBar, live::kHolderBars> bars;
  bool complete = false;  // 主力 known: without it there is nothing to chart
};
LiveHolderView LiveHolderViewOf(const Text& reportDate,
                                const std::vector<live::HolderClassRow>& current,
                                const std::vector<live::HolderClassRow>& previous);

// The retail trend in live mode: the holder count of the latest reports, oldest at the left so
// that the dates read as an axis. Reports without a count are passed over.
inline constexpr int kLiveTrendReports = 20;
struct LiveRetailTrend {
  std::vector<Text> axis;      // one per report, "09-30", left to right
  std::vector<Text> changes;   // the count's change against the report before, "+1234" or empty
  std::vector<double> counts;  // left to right
  std::array<Text, 5> scale;   // the axis labels, bottom to top: the n-th ... 1st smallest count
  std::vector<CurvePoint> points;
  std::vector<std::string> pointLabels;  // "2026-09-30 股东户数 12345"
  Text caption;                          // "近20期股东户数增减趋势线"
};
// Empty when fewer than two reports carry a count: there is no trend to draw.
std::optional<LiveRetailTrend> LiveRetailTrendOf(
    const std::vector<live::HolderCountReport>& reports);

}  // namespace zembrin
