// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/FlowPage.h"

#include <algorithm>

#include "text/Pattern.h"

namespace zembrin {
namespace {

constexpr std::string_view kHistoryRowPattern = "align=\"center\">(.*?)</tr>";
constexpr std::string_view kRealTimeRowPattern = "onMouseOver=(.*?)</tr>";
constexpr std::string_view kRunPattern = "([\\d+\\.?\\d*\\%\\-\\:]+)";

// Run numbers of columns 0 to 9. History run 4 and real-time run 0 are never shown; real-time
// column 8 is the sum of two runs and has no single run.
constexpr int kNoRun = -1;
constexpr std::array<int, kFlowColumns> kHistoryRuns = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};
constexpr std::array<int, kFlowColumns> kRealTimeRuns = {1, 2, 3, 4, 5, 6, 7, 8, kNoRun, 11};
constexpr int kRealTimeSumColumn = 8;
constexpr int kRealTimeFirstAddend = 9;
constexpr int kRealTimeSecondAddend = 10;

FlowCell TextCell(const TextArray& runs, int run) {
  FlowCell cell;
  if (run >= 0 && run < CountOf(runs)) {
    cell.kind = FlowCell::Kind::kRun;
    cell.text = runs[static_cast<std::size_t>(run)];
  }
  return cell;
}

// Whole amounts of the two largest order sizes; the sum is taken in reals so that two large
// amounts cannot overflow.
FlowCell SumCell(const TextArray& runs) {
  FlowCell cell;
  if (kRealTimeSecondAddend < CountOf(runs)) {
    cell.kind = FlowCell::Kind::kSum;
    cell.number = static_cast<double>(TextToInteger(runs[kRealTimeFirstAddend])) +
                  static_cast<double>(TextToInteger(runs[kRealTimeSecondAddend]));
  }
  return cell;
}

TextArray RunsOf(const Pattern& runPattern, std::string_view rowText) {
  TextArray runs;
  for (const PatternMatch& match : FindAllMatches(runPattern, rowText)) {
    runs.push_back(GroupText(match, rowText, 1));
  }
  return runs;
}

// An empty table cell becomes a run "0", so that the runs after it keep their numbers.
Text EmptyCellsAsZero(std::string_view rowText) {
  return ReplaceAll(rowText, ">&nbsp;<", "0", false);
}

}  // namespace

Text FlowHistoryPath(std::string_view code, int days) {
  return JoinTexts("/history/", code, "/", NumberToText(days), "/1.html");
}

Text FlowRealTimePath(std::string_view code) {
  return JoinTexts("/now/", code, ".html");
}

TextArray FlowRowRuns(std::string_view rowText) {
  Pattern runPattern;
  CompilePattern(runPattern, kRunPattern, false);
  return RunsOf(runPattern, EmptyCellsAsZero(rowText));
}

FlowRow FlowRowFromRuns(const TextArray& runs, FlowMode mode) {
  const auto& table = mode == FlowMode::kHistory ? kHistoryRuns : kRealTimeRuns;
  FlowRow row;
  for (int column = 0; column < kFlowColumns; ++column) {
    row[static_cast<std::size_t>(column)] = TextCell(runs, table[static_cast<std::size_t>(column)]);
  }
  if (mode == FlowMode::kRealTime) {
    row[kRealTimeSumColumn] = SumCell(runs);
  }
  return row;
}

FlowPage ParseFlowPage(std::string_view page, FlowMode mode) {
  FlowPage result;
  Text subject(page);
  if (mode == FlowMode::kRealTime) {
    // Rows of the real-time page begin either with a mouse-over handler or with a styled cell.
    subject = ReplaceAll(subject, "<td style=\"font", "onMouseOver=", false);
  }
  if (FindText(subject, "error_02.gif") != -1) {
    result.noData = true;
    return result;
  }
  Pattern rowPattern;
  CompilePattern(rowPattern, mode == FlowMode::kHistory ? kHistoryRowPattern : kRealTimeRowPattern,
                 false);
  const MatchArray rowMatches = FindAllMatches(rowPattern, subject);
  result.rowMatches = std::min(CountOf(rowMatches), kMaxFlowRows + 1);
  Pattern runPattern;
  CompilePattern(runPattern, kRunPattern, false);
  for (int i = 0; i + 1 < result.rowMatches; ++i) {
    const Text rowText = GroupText(rowMatches[static_cast<std::size_t>(i)], subject, 1);
    const TextArray runs = RunsOf(runPattern, EmptyCellsAsZero(rowText));
    result.rows.push_back(FlowRowFromRuns(runs, mode));
  }
  return result;
}

std::array<double, kLastSummaryColumn - kFirstSummaryColumn + 1> FlowColumnTotals(
    const std::vector<FlowRow>& rows) {
  std::array<double, kLastSummaryColumn - kFirstSummaryColumn + 1> totals{};
  for (const FlowRow& row : rows) {
    for (std::size_t k = 0; k < totals.size(); ++k) {
      totals[k] += row[kFirstSummaryColumn + k].Value();
    }
  }
  return totals;
}

}  // namespace zembrin
