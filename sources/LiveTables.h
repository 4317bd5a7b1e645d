// SPDX-License-Identifier: GPL-3.0-or-later
// The live services' values turned into the page values both sources give: figures stay
// numbers, which the views format; a figure a reply lacks is an empty cell, never a number made
// up. Pure functions, so that the live pages are tested apart from the window.
#pragma once

#include <optional>
#include <vector>

#include "live/Derived.h"
#include "live/Records.h"
#include "pages/ClinicPage.h"
#include "pages/FlowTable.h"
#include "pages/HolderPage.h"
#include "pages/QuoteAnswer.h"
#include "pages/RetailTrendPage.h"
#include "pages/SectorPage.h"
#include "text/Text.h"

namespace zembrin {

// An amount in yuan as a figure in 万元; a percentage; a plain figure. Empty when absent.
PageCell LiveAmountCell(const live::Figure& yuan);
PageCell LivePercentCell(const live::Figure& percent);
PageCell LivePlainCell(const live::Figure& value);

// Daily flow: the newest `days` days, newest first. Columns: 0 date, 1 change %, 2 close,
// 3 主力占比, 4 小单净额, 5 中单净额, 6 大单净额, 7 超大净额, 8 超大占比, 9 主力净额.
// The summary row totals columns 4 to 7 and 9 over the shown days; a percentage has no total.
FlowTable LiveHistoryTable(const live::FlowHistory& history, int days);

// Intraday flow: one row per five-minute interval reached, in the order of the day, holding
// what it added; the service gives no change, close or percentages per minute, so those cells
// stay empty. The summary row holds the day's totals.
FlowTable LiveRealTimeTable(const std::vector<live::FlowMinute>& minutes);

// A table without rows that is not "no data": the link-failed message.
FlowTable LiveLinkFailedTable(FlowMode mode);

// The quote strip from a live quote of `station`; a value the quote lacks leaves the strip's.
StationQuote LiveStationQuoteOf(int station, const live::LiveQuote& quote);

// The sector grid: 0 board, 1 leading stock, 2 change %, 3 小单净额, 4 中单净额, 5 大单净额,
// 6 超大净额, 7 主力占比, 8 超大占比, 9 主力净额. A reply that is no ranking is NoTableBody;
// a ranking without boards TooFewSectors.
SectorTable LiveSectorTableOf(const std::optional<std::vector<live::SectorFlowRow>>& rows);

// The holder bars of the newest report against the one before it (empty: no changes).
HolderBarsTable LiveHolderBarsOf(const Text& reportDate,
                                 const std::vector<live::HolderClassRow>& current,
                                 const std::vector<live::HolderClassRow>& previous);

// The holder count of the latest reports, oldest at the left so that the dates read as an axis;
// reports without a count are passed over. Not found when fewer than two carry a count.
inline constexpr int kLiveTrendReports = kTrendColumns;
RetailTrendTable LiveRetailTrendOf(const std::vector<live::HolderCountReport>& reports);

// The clinic grid from the stock scores: a row label and the two newest trading days' figures.
// Row 0 is the main cost. Not found when the reply has no trading day.
ClinicTable LiveClinicTableOf(const std::vector<live::StockScore>& scores);

}  // namespace zembrin
