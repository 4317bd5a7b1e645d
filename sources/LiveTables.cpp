// SPDX-License-Identifier: GPL-3.0-or-later
#include "sources/LiveTables.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "live/Readers.h"
#include "pages/RetailCurve.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Amounts arrive in yuan and are shown in wan: 1234567 yuan becomes 123.4567 in the cell.
constexpr double kYuanPerWan = 10000.0;
using Form = PageCell::Form;

// The live flow grid's columns.
constexpr int kTimeColumn = 0;
// These are indexes into a FlowRow, shared by both grids. The real-time grid leaves columns 1 to 3
// and 8 empty.
constexpr int kChangePercentColumn = 1;
constexpr int kCloseColumn = 2;
constexpr int kMainPercentColumn = 3;
constexpr int kSmallColumn = 4;
constexpr int kMediumColumn = 5;
constexpr int kLargeColumn = 6;
constexpr int kSuperLargeColumn = 7;
constexpr int kSuperLargePercentColumn = 8;
constexpr int kMainNetColumn = 9;
// These are the five columns that get a total in the history summary.
constexpr std::array<int, 5> kAmountColumns = {kSmallColumn, kMediumColumn, kLargeColumn,
                                               kSuperLargeColumn, kMainNetColumn};

// A missing or non-finite figure (NaN, infinity) gives an empty cell. Any other figure is divided
// by `scale` before it is formed.
PageCell FigureOf(const live::Figure& value, Form form, double scale = 1.0) {
  if (!value || !std::isfinite(*value)) return {};
  return FigureCell(*value / scale, form);
}

// Built once, on the first call. RealTimeHeaders copies it and changes only the first heading.
const FlowTexts& HistoryHeaders() {
  static const FlowTexts kHeaders = {Gbk(u8"日   期"),  Gbk(u8"涨 跌 幅"), Gbk(u8"收 盘 价"),
                                     Gbk(u8"主力占比"), Gbk(u8"小单净额"), Gbk(u8"中单净额"),
                                     Gbk(u8"大单净额"), Gbk(u8"超大净额"), Gbk(u8"超大占比"),
                                     Gbk(u8"主力净额")};
  return kHeaders;
}

const FlowTexts& RealTimeHeaders() {
  static const FlowTexts kHeaders = [] {
    FlowTexts headers = HistoryHeaders();
    headers[kTimeColumn] = Gbk(u8"时   段");
    return headers;
  }();
  return kHeaders;
}

// The order-size amounts in columns 4 to 7 and the main net in 9, in yuan.
struct Amounts {
  live::Figure small, medium, large, superLarge, main;
};

// Columns 1 to 3 and 8 are not touched here, so the history table fills them itself.
void WriteAmounts(FlowRow& row, const Amounts& amounts) {
  row[kSmallColumn] = LiveAmountCell(amounts.small);
  row[kMediumColumn] = LiveAmountCell(amounts.medium);
  row[kLargeColumn] = LiveAmountCell(amounts.large);
  row[kSuperLargeColumn] = LiveAmountCell(amounts.superLarge);
  row[kMainNetColumn] = LiveAmountCell(amounts.main);
}

// A total of the shown cells of one amount column: empty when no row has the figure, so that a
// column the service never filled is not shown as a sum of 0.
PageCell ColumnTotal(const std::vector<FlowRow>& rows, int column) {
  // The cells already hold wan, so the sum needs no scaling. For example, 12.5, an empty cell and
  // -2.5 total 10.
  double sum = 0;
  bool any = false;
  for (const FlowRow& row : rows) {
    const FlowCell& cell = row[static_cast<std::size_t>(column)];
    if (cell.Empty()) continue;
    sum += cell.Value();
    any = true;
  }
  return any ? FigureCell(sum, Form::kWan) : PageCell{};
}

// The summary starts as an empty row, so FinishPage and the totals can write into it without a
// check.
FlowTable TableOf(const FlowTexts& headers) {
  FlowTable table;
  table.headers = headers;
  table.summary = FlowRow{};
  return table;
}

// LiveLinkFailedTable skips this step, so its table gets neither the noData mark nor the summary
// label.
void FinishPage(FlowTable& table) {
  table.noData = table.rows.empty();
  (*table.summary)[kTimeColumn] = RunCell(Gbk(u8"数据总汇 "));
}

}  // namespace

PageCell LiveAmountCell(const live::Figure& yuan) {
  return FigureOf(yuan, Form::kWan, kYuanPerWan);
}

PageCell LivePercentCell(const live::Figure& percent) {
  return FigureOf(percent, Form::kPercent);
}

PageCell LivePlainCell(const live::Figure& value) {
  return FigureOf(value, Form::kTwoPlaces);
}

FlowTable LiveHistoryTable(const live::FlowHistory& history, int days) {
  FlowTable table = TableOf(HistoryHeaders());
  table.name = history.name;
  // Given 20 held days and 30 asked for, 20 rows are shown (fewer if kMaxFlowDays is smaller). A
  // negative count gives none.
  const int shown = std::clamp(days, 0, std::min(CountOf(history.days), live::kMaxFlowDays));
  for (int i = 0; i < shown; ++i) {
    // The history holds days oldest first, so i = 0 takes the last day and the rows run newest
    // first.
    const live::FlowDay& day = history.days[history.days.size() - 1 - static_cast<std::size_t>(i)];
    FlowRow row;
    row[kTimeColumn] = RunCell(day.date);
    row[kChangePercentColumn] = LivePercentCell(day.changePercent);
    row[kCloseColumn] = LivePlainCell(day.close);
    row[kMainPercentColumn] = LivePercentCell(day.mainPercent);
    WriteAmounts(row, {day.smallNet, day.mediumNet, day.largeNet, day.superLargeNet, day.mainNet});
    row[kSuperLargePercentColumn] = LivePercentCell(day.superLargePercent);
    table.rows.push_back(std::move(row));
  }
  // The totals cover only the shown rows, so the summary matches the page.
  for (const int column : kAmountColumns) {
    (*table.summary)[static_cast<std::size_t>(column)] = ColumnTotal(table.rows, column);
  }
  FinishPage(table);
  return table;
}

FlowTable LiveRealTimeTable(const std::vector<live::FlowMinute>& minutes) {
  FlowTable table = TableOf(RealTimeHeaders());
  table.summaryHeading = Gbk(u8" 小单    中单    大单   超大单          主力净流");
  // Each five-minute interval becomes one row, headed by its end time. The summary holds the day
  // totals taken from the minutes, not a sum of the rows. It stays blank when DayTotals gives
  // nothing.
  for (const live::FlowInterval& interval : live::FiveMinuteIntervals(minutes)) {
    FlowRow row;
    row[kTimeColumn] = RunCell(interval.endTime);
    WriteAmounts(row, {interval.smallNet, interval.mediumNet, interval.largeNet,
                       interval.superLargeNet, interval.mainNet});
    table.rows.push_back(std::move(row));
  }
  if (const std::optional<live::FlowMinute> totals = live::DayTotals(minutes)) {
    WriteAmounts(*table.summary, {totals->smallNet, totals->mediumNet, totals->largeNet,
                                  totals->superLargeNet, totals->mainNet});
  }
  FinishPage(table);
  return table;
}

FlowTable LiveLinkFailedTable(FlowMode mode) {
  // The table gets headers only: no rows and no summary label.
  FlowTable table = TableOf(mode == FlowMode::kHistory ? HistoryHeaders() : RealTimeHeaders());
  return table;
}

StationQuote LiveStationQuoteOf(int station, const live::LiveQuote& quote) {
  StationQuote strip;
  strip.station = station;
  // A name that is only spaces leaves the strip's name as it was.
  if (Text name = TrimSpaces(quote.name); !name.empty()) strip.name = std::move(name);
  strip.price = LivePlainCell(quote.price);
  strip.change = LivePlainCell(quote.change);
  strip.percent = LivePercentCell(quote.changePercent);
  return strip;
}

SectorTable LiveSectorTableOf(const std::optional<std::vector<live::SectorFlowRow>>& rows) {
  SectorTable table;
  // Four characters at most: a header fits its column of the designed grid.
  table.headers = {Gbk(u8"板块名称"), Gbk(u8"领涨股"),   Gbk(u8"涨跌幅"),   Gbk(u8"小单净额"),
                   Gbk(u8"中单净额"), Gbk(u8"大单净额"), Gbk(u8"超大净额"), Gbk(u8"主力占比"),
                   Gbk(u8"超大占比"), Gbk(u8"主力净额")};
  // A missing list leaves the status at its default. An empty list is told apart as too few
  // sectors.
  if (!rows) return table;  // NoTableBody
  if (rows->empty()) {
    table.page.status = SectorPageStatus::kTooFewSectors;
    return table;
  }
  table.page.status = SectorPageStatus::kOk;
  // The list is capped at kMaxSectorRows. boardCodes stays parallel to page.rows, index for index.
  const int count = std::min(CountOf(*rows), live::kMaxSectorRows);
  for (int i = 0; i < count; ++i) {
    const live::SectorFlowRow& board = (*rows)[static_cast<std::size_t>(i)];
    table.page.rows.push_back(
        {RunCell(board.name), RunCell(board.leaderName), LivePercentCell(board.changePercent),
         LiveAmountCell(board.smallNet), LiveAmountCell(board.mediumNet),
         LiveAmountCell(board.largeNet), LiveAmountCell(board.superLargeNet),
         LivePercentCell(board.mainPercent), LivePercentCell(board.superLargePercent),
         LiveAmountCell(board.mainNet)});
    table.boardCodes.push_back(board.boardCode);
  }
  // The count is one more than the boards shown: 3 boards give 4.
  table.page.pieceCount = count + 1;
  return table;
}

HolderBarsTable LiveHolderBarsOf(const Text& reportDate,
                                 const std::vector<live::HolderClassRow>& current,
                                 const std::vector<live::HolderClassRow>& previous) {
  HolderBarsTable table;
  table.dateCaption = JoinTexts(Gbk(u8"报告日期："), reportDate);
  table.dropCaptionsWithoutFigures = true;
  const auto bars = live::HolderBars(current, previous);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    // A missing percent draws a bar of 0 but leaves its caption empty, and
    // dropCaptionsWithoutFigures is set for such captions.
    table.bars[i].value = bars[i].percent.value_or(0.0);
    table.bars[i].caption = CellText(LivePercentCell(bars[i].percent));
    table.bars[i].change = CellText(LivePercentCell(bars[i].change));
  }
  table.complete = bars[1].percent.has_value();  // 主力 known: without it nothing to chart
  return table;
}

RetailTrendTable LiveRetailTrendOf(const std::vector<live::HolderCountReport>& reports) {
  // Newest first, as the service sorts them; the shown ones are turned oldest first.
  std::vector<const live::HolderCountReport*> shown;
  for (const live::HolderCountReport& report : reports) {
    // A report counts only if it has a holder count and an end date of at least ten bytes. The
    // first kLiveTrendReports such reports, in the service's order, are kept.
    if (!report.holderCount || report.endDate.size() < 10) continue;
    shown.push_back(&report);
    if (CountOf(shown) == kLiveTrendReports) break;
  }
  RetailTrendTable trend;
  // Fewer than two reports make no trend, so `found` stays false.
  if (shown.size() < 2) return trend;
  std::reverse(shown.begin(), shown.end());
  trend.found = true;

  std::vector<double> counts;
  for (std::size_t i = 0; i < trend.axis.size(); ++i) {
    // The loop runs over every axis slot. Slots past the shown reports keep a blank change.
    trend.changes[i] = Text();  // every column is written, past the reports blank
    if (i >= shown.size()) continue;
    const live::HolderCountReport& report = *shown[i];
    trend.axis[i] = MiddleBytes(report.endDate, 6, 5);
    if (report.holderCountChange) {
      // The change is truncated toward zero, and adding 0.0 turns -0 into 0. So 152.7 prints
      // "+152", -37.9 prints "-37" and -0.4 prints "0".
      const double rounded = std::trunc(*report.holderCountChange);
      Text change = NumberToText(rounded + 0.0);
      trend.changes[i] = rounded > 0 ? JoinTexts("+", change) : change;
    }
    counts.push_back(*report.holderCount);
    trend.pointLabels.push_back(JoinTexts(LeftBytes(report.endDate, 10), Gbk(u8" 股东户数 "),
                                          NumberToText(std::trunc(*report.holderCount) + 0.0)));
  }
  std::vector<double> sorted = counts;
  std::sort(sorted.begin(), sorted.end());
  // The ranks pick from the sorted counts, highest first. For n = 8 they are {8, 6, 4, 2, 1}; for
  // n = 2 they are {2, 1, 1, 1, 1}, because each rank is at least 1.
  const int n = CountOf(sorted);
  // The classic ranks 20, 15, 10, 5 and 1 of twenty, scaled to the reports there are.
  const std::array<int, 5> ranks = {n, std::max(1, n * 3 / 4), std::max(1, n / 2),
                                    std::max(1, n / 4), 1};
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    trend.scale[i] = NumberToText(std::trunc(sorted[static_cast<std::size_t>(ranks[i] - 1)]) + 0.0);
  }
  // The curve is placed between the lowest count and the spread from lowest to highest; n is at
  // least 2 here.
  trend.points = RetailCurvePoints(counts, sorted.front(), sorted.back() - sorted.front());
  trend.caption = JoinTexts(Gbk(u8"近"), NumberToText(n), Gbk(u8"期股东户数增减趋势线"));
  return trend;
}

ClinicTable LiveClinicTableOf(const std::vector<live::StockScore>& scores) {
  ClinicTable table;
  if (scores.empty()) return table;
  table.found = true;
  // Scores come newest first: index 0 fills the first column and index 1, when present, the
  // second.
  const live::StockScore* newest = &scores[0];
  const live::StockScore* before = scores.size() >= 2 ? &scores[1] : nullptr;
  const auto both = [&](auto&& text) -> std::array<std::optional<Text>, 2> {
    // With a single score, the second column holds an empty text rather than nullopt.
    return {text(*newest), before ? text(*before) : Text()};
  };
  const auto plain = [](const live::Figure& value) { return CellText(LivePlainCell(value)); };
  const auto percentOfFraction = [](const live::Figure& fraction) {
    // Participation comes as a fraction: 0.125 shows as 12.5 percent.
    return CellText(LivePercentCell(fraction ? live::Figure(*fraction * 100.0) : std::nullopt));
  };
  const auto whole = [](const live::Figure& value) {
    // Rank and rank change are truncated toward zero. A missing one gives an empty text.
    return value ? NumberToText(std::trunc(*value) + 0.0) : Text();
  };
  table.labels = {Gbk(u8"主力成本"), Gbk(u8"机构参与"), Gbk(u8"综合得分"), Gbk(u8"目前排名"),
                  Gbk(u8"排名上升"), Gbk(u8"关注指数"), Gbk(u8"交 易 日")};
  table.cells = {
      both([&](const auto& s) { return plain(s.primeCost); }),
      both([&](const auto& s) { return percentOfFraction(s.organisationParticipation); }),
      both([&](const auto& s) { return plain(s.totalScore); }),
      both([&](const auto& s) { return whole(s.rank); }),
      both([&](const auto& s) { return whole(s.rankChange); }),
      both([&](const auto& s) { return plain(s.focus); }),
      both([](const auto& s) { return LeftBytes(s.tradeDate, 10); }),
  };
  return table;
}

}  // namespace zembrin
