// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/LiveViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "live/Readers.h"
#include "queries/RetailCurve.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Amounts arrive in yuan and are shown in 万元, so 58234400 yuan becomes 5823.44.
constexpr double kYuanPerWan = 10000.0;

// The live flow grid's columns.
constexpr int kTimeColumn = 0;
constexpr int kChangePercentColumn = 1;
constexpr int kCloseColumn = 2;
constexpr int kMainPercentColumn = 3;
constexpr int kSmallColumn = 4;
constexpr int kMediumColumn = 5;
constexpr int kLargeColumn = 6;
constexpr int kSuperLargeColumn = 7;
constexpr int kSuperLargePercentColumn = 8;
constexpr int kMainNetColumn = 9;
// Only these columns are totalled in the summary row; percentage and price columns have no total.
constexpr std::array<int, 5> kAmountColumns = {kSmallColumn, kMediumColumn, kLargeColumn,
                                               kSuperLargeColumn, kMainNetColumn};

// Two places; a figure that rounds to nothing shows no minus sign, so that it is not coloured as
// an outflow.
Text TwoPlaces(double value) {
  // A NaN or infinite figure gives an empty text, which later becomes an empty cell rather than a
  // number.
  if (!std::isfinite(value)) return {};
  // For example -0.004 would print as "-0.00" and be coloured as an outflow; it is set to zero
  // first so it prints "0.00".
  if (std::fabs(value) < 0.005) value = 0.0;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return Text(text);
}

FlowCell RunCell(Text text) {
  FlowCell cell;
  // An empty text leaves the cell at its default kind. ColumnTotal skips that kind as kEmpty, so
  // an absent figure adds nothing to a total.
  if (text.empty()) return cell;
  cell.kind = FlowCell::Kind::kRun;
  cell.text = std::move(text);
  return cell;
}

const FlowTexts& HistoryHeaders() {
  // Built once on first use and returned by reference on every later call.
  static const FlowTexts kHeaders = {Gbk(u8"日   期"),   Gbk(u8"涨 跌 幅"),   Gbk(u8"收 盘 价"),
                                     Gbk(u8"主力占比"),  Gbk(u8"小单净额"),   Gbk(u8"中单净额"),
                                     Gbk(u8"大单净额"),  Gbk(u8"超大单净额"), Gbk(u8"超大占比"),
                                     Gbk(u8"主力净流入")};
  return kHeaders;
}

const FlowTexts& RealTimeHeaders() {
  static const FlowTexts kHeaders = [] {
    // Real-time headers copy the history ones; only the time column's title differs.
    FlowTexts headers = HistoryHeaders();
    headers[kTimeColumn] = Gbk(u8"时   段");
    return headers;
  }();
  return kHeaders;
}

// The order-size amounts in columns 4 to 7 and the main net in 9, as 万元.
struct Amounts {
  live::Figure small, medium, large, superLarge, main;
};

void WriteAmounts(FlowRow& row, const Amounts& amounts) {
  row[kSmallColumn] = RunCell(LiveAmountText(amounts.small));
  row[kMediumColumn] = RunCell(LiveAmountText(amounts.medium));
  row[kLargeColumn] = RunCell(LiveAmountText(amounts.large));
  row[kSuperLargeColumn] = RunCell(LiveAmountText(amounts.superLarge));
  row[kMainNetColumn] = RunCell(LiveAmountText(amounts.main));
}

// A total of the shown cells of one column: empty when no row has the figure, so that a column
// the service never filled is not shown as a sum of 0.
Text ColumnTotal(const std::vector<FlowRow>& rows, int column) {
  // The sum is taken over the shown two-place texts, not the raw figures. For example, two cells
  // of 12340 yuan each show "1.23", so the total is "2.46" and not "2.47", and the total always
  // matches the visible cells.
  double sum = 0;
  bool any = false;
  for (const FlowRow& row : rows) {
    const FlowCell& cell = row[static_cast<std::size_t>(column)];
    if (cell.kind == FlowCell::Kind::kEmpty) continue;
    sum += TextToNumber(cell.text);
    any = true;
  }
  return any ? TwoPlaces(sum) : Text();
}

void FinishPage(LiveFlowTable& table) {
  // The row count plus one, for example 5 data rows give 6, matching what a classic page reports.
  table.page.rowMatches = CountOf(table.page.rows) + 1;
  table.summary[kTimeColumn] = Gbk(u8"数据总汇 ");
}

}  // namespace

Text LiveAmountText(const live::Figure& yuan) {
  // For example -58234400 yuan becomes "-5823.44".
  return yuan ? TwoPlaces(*yuan / kYuanPerWan) : Text();
}

Text LivePercentText(const live::Figure& percent) {
  if (!percent) return {};
  const Text number = TwoPlaces(*percent);
  // The number text is empty only for a non-finite figure, and then no lone "%" is shown.
  return number.empty() ? Text() : JoinTexts(number, "%");
}

Text LivePlainText(const live::Figure& value) {
  return value ? TwoPlaces(*value) : Text();
}

LiveFlowTable LiveHistoryTable(const live::FlowHistory& history, int days) {
  LiveFlowTable table;
  table.headers = HistoryHeaders();
  table.name = history.name;
  // Negative days give 0 rows. The count is also capped by both the days the history holds and
  // live::kMaxFlowDays; for example, asking for 20 days when 15 are held gives 15 rows.
  const int shown = std::clamp(days, 0, std::min(CountOf(history.days), live::kMaxFlowDays));
  for (int i = 0; i < shown; ++i) {
    // The history is read from its end, so row 0 is its last element, the newest day, given that
    // the history holds its days oldest first.
    const live::FlowDay& day = history.days[history.days.size() - 1 - static_cast<std::size_t>(i)];
    FlowRow row;
    row[kTimeColumn] = RunCell(day.date);
    row[kChangePercentColumn] = RunCell(LivePercentText(day.changePercent));
    row[kCloseColumn] = RunCell(LivePlainText(day.close));
    row[kMainPercentColumn] = RunCell(LivePercentText(day.mainPercent));
    WriteAmounts(row, {day.smallNet, day.mediumNet, day.largeNet, day.superLargeNet, day.mainNet});
    row[kSuperLargePercentColumn] = RunCell(LivePercentText(day.superLargePercent));
    table.page.rows.push_back(std::move(row));
  }
  // noData is set before the totals, so it reflects only whether any row was built.
  table.page.noData = table.page.rows.empty();
  for (const int column : kAmountColumns) {
    table.summary[static_cast<std::size_t>(column)] = ColumnTotal(table.page.rows, column);
  }
  FinishPage(table);
  return table;
}

LiveFlowTable LiveRealTimeTable(const std::vector<live::FlowMinute>& minutes) {
  LiveFlowTable table;
  table.headers = RealTimeHeaders();
  table.summaryHeading = Gbk(u8" 小单    中单    大单   超大单          主力净流");
  // Each five-minute interval becomes one row with only its time and the five amount columns;
  // columns 1 to 3 and 8 stay empty.
  for (const live::FlowInterval& interval : live::FiveMinuteIntervals(minutes)) {
    FlowRow row;
    row[kTimeColumn] = RunCell(interval.endTime);
    WriteAmounts(row, {interval.smallNet, interval.mediumNet, interval.largeNet,
                       interval.superLargeNet, interval.mainNet});
    table.page.rows.push_back(std::move(row));
  }
  table.page.noData = table.page.rows.empty();
  // With no day totals the summary's amount columns stay empty rather than showing zeros.
  if (const std::optional<live::FlowMinute> totals = live::DayTotals(minutes)) {
    table.summary[kSmallColumn] = LiveAmountText(totals->smallNet);
    table.summary[kMediumColumn] = LiveAmountText(totals->mediumNet);
    table.summary[kLargeColumn] = LiveAmountText(totals->largeNet);
    table.summary[kSuperLargeColumn] = LiveAmountText(totals->superLargeNet);
    table.summary[kMainNetColumn] = LiveAmountText(totals->mainNet);
  }
  FinishPage(table);
  return table;
}

LiveQuoteTexts LiveQuoteTextsOf(const live::LiveQuote& quote) {
  // The name is trimmed of spaces; the other three texts are empty when the quote lacks them.
  return {TrimSpaces(quote.name), LivePlainText(quote.price), LivePlainText(quote.change),
          LivePercentText(quote.changePercent)};
}

LiveSectorTable LiveSectorTableOf(const std::optional<std::vector<live::SectorFlowRow>>& rows) {
  LiveSectorTable table;
  table.headers = {Gbk(u8"板块名称"), Gbk(u8"领涨股"),    Gbk(u8"涨跌幅"),     Gbk(u8"小单净额"),
                   Gbk(u8"中单净额"), Gbk(u8"大单净额"),  Gbk(u8"超大单净额"), Gbk(u8"主力占比"),
                   Gbk(u8"超大占比"), Gbk(u8"主力净流入")};
  // Absent rows leave the status at its default and give no rows.
  if (!rows) return table;  // NoTableBody
  if (rows->empty()) {
    table.page.status = SectorPageStatus::kTooFewSectors;
    return table;
  }
  table.page.status = SectorPageStatus::kOk;
  // At most live::kMaxSectorRows boards are shown, taken from the front of the reply.
  const int count = std::min(CountOf(*rows), live::kMaxSectorRows);
  for (int i = 0; i < count; ++i) {
    const live::SectorFlowRow& board = (*rows)[static_cast<std::size_t>(i)];
    table.page.rows.push_back({board.name, board.leaderName, LivePercentText(board.changePercent),
                               LiveAmountText(board.smallNet), LiveAmountText(board.mediumNet),
                               LiveAmountText(board.largeNet), LiveAmountText(board.superLargeNet),
                               LivePercentText(board.mainPercent),
                               LivePercentText(board.superLargePercent),
                               LiveAmountText(board.mainNet)});
  }
  // The piece count is one more than the boards shown, for example 3 boards give 4.
  table.page.pieceCount = count + 1;
  return table;
}

LiveHolderView LiveHolderViewOf(const Text& reportDate,
                                const std::vector<live::HolderClassRow>& current,
                                const std::vector<live::HolderClassRow>& previous) {
  LiveHolderView view;
  view.date = reportDate;
  // Pairs each current holder class with the previous report's to get its percentage and its
  // change.
  const auto bars = live::HolderBars(current, previous);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    // An absent percentage draws as a zero-height bar but gets an empty caption, so it is not
    // labelled "0.00%".
    view.bars[i].value = bars[i].percent.value_or(0.0);
    view.bars[i].caption = LivePercentText(bars[i].percent);
    view.bars[i].change = LivePercentText(bars[i].change);
  }
  // The view counts as complete only when bar 1's percentage is known.
  view.complete = bars[1].percent.has_value();
  return view;
}

std::optional<LiveRetailTrend> LiveRetailTrendOf(
    const std::vector<live::HolderCountReport>& reports) {
  // Newest first, as the service sorts them; the shown ones are turned oldest first.
  std::vector<const live::HolderCountReport*> shown;
  for (const live::HolderCountReport& report : reports) {
    // A report needs a count and a date of at least 10 bytes, because the axis label and the point
    // label cut their parts from those bytes.
    if (!report.holderCount || report.endDate.size() < 10) continue;
    shown.push_back(&report);
    // Collection stops at kLiveTrendReports (20) usable reports, the newest ones.
    if (CountOf(shown) == kLiveTrendReports) break;
  }
  if (shown.size() < 2) return std::nullopt;
  std::reverse(shown.begin(), shown.end());

  LiveRetailTrend trend;
  for (const live::HolderCountReport* report : shown) {
    trend.axis.push_back(MiddleBytes(report->endDate, 6, 5));
    Text change;
    if (report->holderCountChange) {
      // Truncated toward zero, with a plus sign only above zero. For example, 1234.7 becomes
      // "+1234" and -0.3 becomes "0".
      const double rounded = std::trunc(*report->holderCountChange);
      change = NumberToText(rounded + 0.0);
      if (rounded > 0) change = JoinTexts("+", change);
    }
    trend.changes.push_back(change);
    trend.counts.push_back(*report->holderCount);
    trend.pointLabels.push_back(JoinTexts(LeftBytes(report->endDate, 10), Gbk(u8" 股东户数 "),
                                          NumberToText(std::trunc(*report->holderCount) + 0.0)));
  }
  // An ascending copy, so the ranks below can be looked up by index.
  std::vector<double> sorted = trend.counts;
  std::sort(sorted.begin(), sorted.end());
  const int n = CountOf(sorted);
  // The classic ranks 20, 15, 10, 5 and 1 of twenty, scaled to the reports there are.
  const std::array<int, 5> ranks = {n, std::max(1, n * 3 / 4), std::max(1, n / 2),
                                    std::max(1, n / 4), 1};
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    // Rank r reads sorted[r - 1], so scale[0] holds the largest count and scale[4] the smallest.
    trend.scale[i] = NumberToText(std::trunc(sorted[static_cast<std::size_t>(ranks[i] - 1)]) + 0.0);
  }
  // The curve is given the smallest count and the spread between the smallest and largest counts.
  trend.points = RetailCurvePoints(trend.counts, sorted.front(), sorted.back() - sorted.front());
  // The caption names the number of reports charted, for example "近7期…" when only seven usable
  // reports came back.
  trend.caption = JoinTexts(Gbk(u8"近"), NumberToText(n), Gbk(u8"期股东户数增减趋势线"));
  return trend;
}

}  // namespace zembrin
