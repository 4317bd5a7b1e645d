// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/FlowPage.h"

#include <gtest/gtest.h>

#include "pages/FlowTrendLayout.h"
#include "tests/support/Fixtures.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using testing::ReadFixture;

// The history path carries the code and the day count, and it always asks for page 1.
TEST(FlowPagePaths, HistoryAndRealTime) {
  EXPECT_EQ(FlowHistoryPath("600000", 60), "/history/600000/60/1.html");
  EXPECT_EQ(FlowHistoryPath("000001", 5), "/history/000001/5/1.html");
  EXPECT_EQ(FlowRealTimePath("300750"), "/now/300750.html");
}

struct RunsCase {
  const char* name;
  const char* rowText;
  TextArray runs;
};

// A cell holding only &nbsp; yields the run "0" in either letter case, and a date, a time or a
// signed percentage stays one run. Digits inside tag attributes are picked up as well, so the
// width 80 comes before the cell's 12.5.
TEST(FlowRowRuns, CutsRowTextIntoRuns) {
  const RunsCase cases[] = {
      {"empty cell between two numbers", "<td>1</td><td>&nbsp;</td><td>2</td>", {"1", "0", "2"}},
      {"empty cell in capitals", "<td>1</td><TD>&NBSP;</TD><td>2</td>", {"1", "0", "2"}},
      {"date, time and signed percentage between letters",
       "day 2026-12-11 at 09:35 moved -1.25% today",
       {"2026-12-11", "09:35", "-1.25%"}},
      {"digits of the mark-up count as runs", "<td width=\"80\">12.5</td>", {"80", "12.5"}},
      {"no number at all", "<td>abc</td>", {}},
  };
  for (const RunsCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FlowRowRuns(row.rowText), row.runs);
  }
}

TEST(FlowRowRuns, DoubleByteTextMakesNoRun) {
  // Trail bytes of GBK characters lie above 0x40, never in the class of number characters.
  const Text row =
      JoinTexts("<td>", Gbk(u8"数据总汇"), "</td><td>3.5</td><td>", Gbk(u8"浦发银行"), "</td>");
  // Only the ASCII number survives; the GBK text in the other two cells adds nothing.
  EXPECT_EQ(FlowRowRuns(row), (TextArray{"3.5"}));
}

// Run i is the text "i.5", so the text in a cell tells which run it took; e.g. Numbered(3) gives
// "0.5", "1.5", "2.5".
TextArray Numbered(int count) {
  TextArray runs;
  for (int i = 0; i < count; ++i) {
    runs.push_back(NumberToText(i) + ".5");
  }
  return runs;
}

struct RowCase {
  const char* name;
  FlowMode mode;
  int runCount;
  // The text each column expects; "" for an empty cell; "=" marks the real-time sum column.
  std::array<const char*, kFlowColumns> cells;
};

// History fills columns 0-3 from runs 0-3 and columns 4-9 from runs 5-10, skipping run 4; so seven
// runs (0-6) fill columns 0-5 only. Real time fills columns 0-7 from runs 1-8, puts the sum of
// runs 9 and 10 in column 8 and run 11 in column 9, and never shows run 0. Runs past the last one
// a mode uses are ignored.
TEST(FlowRowFromRuns, ColumnsTakeTheirRuns) {
  const RowCase cases[] = {
      {"history, all runs",
       FlowMode::kHistory,
       11,
       {"0.5", "1.5", "2.5", "3.5", "5.5", "6.5", "7.5", "8.5", "9.5", "10.5"}},
      {"history, runs beyond 10 ignored",
       FlowMode::kHistory,
       14,
       {"0.5", "1.5", "2.5", "3.5", "5.5", "6.5", "7.5", "8.5", "9.5", "10.5"}},
      {"history, seven runs",
       FlowMode::kHistory,
       7,
       {"0.5", "1.5", "2.5", "3.5", "5.5", "6.5", "", "", "", ""}},
      {"history, five runs: run 4 is never shown",
       FlowMode::kHistory,
       5,
       {"0.5", "1.5", "2.5", "3.5", "", "", "", "", "", ""}},
      {"history, one run", FlowMode::kHistory, 1, {"0.5", "", "", "", "", "", "", "", "", ""}},
      {"history, no run", FlowMode::kHistory, 0, {"", "", "", "", "", "", "", "", "", ""}},
      {"real time, all runs",
       FlowMode::kRealTime,
       12,
       {"1.5", "2.5", "3.5", "4.5", "5.5", "6.5", "7.5", "8.5", "=", "11.5"}},
      {"real time, eleven runs",
       FlowMode::kRealTime,
       11,
       {"1.5", "2.5", "3.5", "4.5", "5.5", "6.5", "7.5", "8.5", "=", ""}},
      {"real time, ten runs: the sum needs both addends",
       FlowMode::kRealTime,
       10,
       {"1.5", "2.5", "3.5", "4.5", "5.5", "6.5", "7.5", "8.5", "", ""}},
      {"real time, one run: run 0 is never shown",
       FlowMode::kRealTime,
       1,
       {"", "", "", "", "", "", "", "", "", ""}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FlowRow row = FlowRowFromRuns(Numbered(c.runCount), c.mode);
    for (int column = 0; column < kFlowColumns; ++column) {
      SCOPED_TRACE(column);
      const FlowCell& cell = row[static_cast<std::size_t>(column)];
      const std::string_view expected = c.cells[static_cast<std::size_t>(column)];
      if (expected == "=") {
        EXPECT_EQ(cell.kind, FlowCell::Kind::kSum);
        // Numbered gives runs 9 and 10 the texts "9.5" and "10.5", and the sum uses only their
        // whole parts.
        EXPECT_EQ(cell.number, 9 + 10);  // whole parts of runs 9 and 10
      } else if (expected.empty()) {
        EXPECT_EQ(cell.kind, FlowCell::Kind::kEmpty);
      } else {
        EXPECT_EQ(cell.kind, FlowCell::Kind::kRun);
        EXPECT_EQ(cell.text, expected);
      }
    }
  }
}

// The whole parts keep their signs: 1520 + (-300) = 1220.
TEST(FlowRowFromRuns, RealTimeSumAddsWholeAmountsWithTheirSigns) {
  TextArray runs = Numbered(12);
  runs[9] = "1520.9";
  runs[10] = "-300.7";
  const FlowRow row = FlowRowFromRuns(runs, FlowMode::kRealTime);
  EXPECT_EQ(row[8].number, 1220);
}

// 4 000 000 000 is above the largest 32-bit signed int (2 147 483 647), so this would wrap if the
// sum were taken in int; it is compared as a double.
TEST(FlowRowFromRuns, RealTimeSumOfLargeAmountsDoesNotWrap) {
  TextArray runs = Numbered(12);
  runs[9] = "2000000000";
  runs[10] = "2000000000";
  const FlowRow row = FlowRowFromRuns(runs, FlowMode::kRealTime);
  EXPECT_EQ(row[8].number, 4000000000.0);
}

struct PageCase {
  const char* name;
  Text page;
  FlowMode mode;
  bool noData;
  int rowMatches;
};

// The history row marker is <tr align="center">; the real-time markers are <tr onMouseOver and a
// <td style cell, matched in any letter case. The no-data image is recognised only in lower case,
// and a no-data page reports zero matches even when it also holds a row.
TEST(ParseFlowPage, CountsRowsAndSeesTheNoDataPage) {
  const Text row = "<tr align=\"center\"><td>2026-12-11</td><td>1.5%</td></tr>";
  const PageCase cases[] = {
      {"empty page", "", FlowMode::kHistory, false, 0},
      {"no-data page", "<img src=\"/images/error_02.gif\"><tr align=\"center\">x</tr>",
       FlowMode::kHistory, true, 0},
      {"no-data marker in another case is not the no-data page",
       "<img src=\"ERROR_02.GIF\">" + row + row, FlowMode::kHistory, false, 2},
      {"no-data page in real time", "<img src=error_02.gif>", FlowMode::kRealTime, true, 0},
      {"one row", row, FlowMode::kHistory, false, 1},
      {"three rows", row + row + row, FlowMode::kHistory, false, 3},
      {"history rows are not real-time rows", row + row, FlowMode::kRealTime, false, 0},
      {"real-time rows begin at either marker",
       "<tr onMouseOver=\"x\"><td>09:35</td></tr><tr><td style=\"font-size:12px\">09:40</td></tr>"
       "<tr onMouseOver=\"x\">total</tr>",
       FlowMode::kRealTime, false, 3},
      {"styled cell in capitals", "<tr><TD STYLE=\"FONT\">1</td></tr><tr onMouseOver=a>b</tr>",
       FlowMode::kRealTime, false, 2},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FlowPage page = ParseFlowPage(c.page, c.mode);
    EXPECT_EQ(page.noData, c.noData);
    EXPECT_EQ(page.rowMatches, c.rowMatches);
    // Each page yields one row fewer than it has matches, and std::max keeps a page with no match
    // at zero rows rather than -1.
    EXPECT_EQ(CountOf(page.rows), std::max(0, c.rowMatches - 1));
  }
}

TEST(ParseFlowPage, HistoryFixtureFillsEveryColumnButTheLastRow) {
  const FlowPage page = ParseFlowPage(ReadFixture("flow_history_6.html"), FlowMode::kHistory);
  ASSERT_EQ(page.rowMatches, 6);
  ASSERT_EQ(CountOf(page.rows), 5);
  const std::array<const char*, kFlowColumns> first = {
      "2026-12-11", "1.25%", "10.52", "0.31%", "-1520.3", "830.5", "0", "-12.8", "400", "1.9"};
  for (int column = 0; column < kFlowColumns; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(page.rows[0][static_cast<std::size_t>(column)].text, first[column]);
  }
  EXPECT_EQ(page.rows[4][0].text, "2026-12-07");
}

// Column 8 of the first row is the sum of that row's runs 9 and 10 in the fixture, 350 and -80.
TEST(ParseFlowPage, RealTimeFixtureSumsTheTwoLargestOrderSizes) {
  const FlowPage page = ParseFlowPage(ReadFixture("flow_realtime_4.html"), FlowMode::kRealTime);
  ASSERT_EQ(page.rowMatches, 4);
  ASSERT_EQ(CountOf(page.rows), 3);
  EXPECT_EQ(page.rows[0][0].text, "09:35");
  EXPECT_EQ(page.rows[0][1].text, "0.52%");
  EXPECT_EQ(page.rows[0][7].text, "120.5");
  EXPECT_EQ(page.rows[0][8].kind, FlowCell::Kind::kSum);
  EXPECT_EQ(page.rows[0][8].number, 350 + -80);
  EXPECT_EQ(page.rows[0][9].text, "-215.6");
  EXPECT_EQ(page.rows[2][0].text, "09:45");
}

// A row with fewer runs than its mode uses marks the cells it cannot fill as kEmpty instead of
// failing, whichever column they fall in.
TEST(ParseFlowPage, ShortRowsLeaveTheirMissingCellsEmpty) {
  const FlowPage page = ParseFlowPage(ReadFixture("flow_history_short.html"), FlowMode::kHistory);
  ASSERT_EQ(CountOf(page.rows), 3);
  EXPECT_EQ(page.rows[0][9].kind, FlowCell::Kind::kRun);
  EXPECT_EQ(page.rows[1][5].text, "88.1");
  EXPECT_EQ(page.rows[1][6].kind, FlowCell::Kind::kEmpty);
  EXPECT_EQ(page.rows[1][9].kind, FlowCell::Kind::kEmpty);
  EXPECT_EQ(page.rows[2][0].text, "2026-12-09");
  EXPECT_EQ(page.rows[2][1].kind, FlowCell::Kind::kEmpty);
}

// Total k sums column k + 4 over the rows, so totals[0] is column 4 (5.5 from a, -10.25 from b).
// Empty cells add nothing, so totals[2] (column 6) is 7.5 from a alone, and an empty list gives
// zeros.
TEST(FlowColumnTotals, SumsOrderSizesAndNetFlowOverTheRows) {
  FlowRow a = FlowRowFromRuns(Numbered(11), FlowMode::kHistory);
  FlowRow b = FlowRowFromRuns(Numbered(7), FlowMode::kHistory);  // columns 6-9 empty
  b[4].text = "-10.25";
  const auto totals = FlowColumnTotals({a, b});
  EXPECT_DOUBLE_EQ(totals[0], 5.5 - 10.25);
  EXPECT_DOUBLE_EQ(totals[1], 6.5 + 6.5);
  EXPECT_DOUBLE_EQ(totals[2], 7.5);
  EXPECT_DOUBLE_EQ(totals[5], 10.5);
  EXPECT_EQ(FlowColumnTotals({})[5], 0);
}

struct WidthCase {
  const char* name;
  int rowMatches;
  TrendWidths widths;
};

// The case names write M for rowMatches - 1, the number of data rows. Up to M = 30 the default
// width is 600 / M whenever that divides evenly, e.g. 4 → 150 and 20 → 30. From M = 31 the columns
// are doubled, and a single match gives no trend column at all, so every width is zero.
TEST(TrendColumnWidths, ExtraWidthOfTheFirstColumn) {
  const WidthCase cases[] = {
      {"M = 7", 8, {85, 89, 4}},
      {"M = 9", 10, {66, 70, 4}},
      {"M = 4, three integer digits", 5, {150, 150, 0}},
      {"M = 1", 2, {600, 600, 0}},
      {"M = 20, whole", 21, {30, 30, 0}},
      {"M = 30, N = 31 not doubled", 31, {20, 20, 0}},
      {"M = 31, N = 32 doubled", 32, {38, 56, 9}},
      {"M = 59", 60, {20, 30, 5}},
      {"M = 60, whole", 61, {20, 20, 0}},
      {"no trend column", 1, {0, 0, 0}},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TrendWidths widths = TrendColumnWidths(c.rowMatches);
    EXPECT_EQ(widths.defaultWidth, c.widths.defaultWidth);
    EXPECT_EQ(widths.column0Width, c.widths.column0Width);
    EXPECT_EQ(widths.extraWidth, c.widths.extraWidth);
  }
}

struct HeaderRowsCase {
  const char* name;
  int rowMatches;
  std::vector<int> rows;
};

// With N matches the header rows run from N - 1 down to 1. Up to N = 31 every row is listed (31
// gives all 30 of them); from N = 32 only every second row is, starting at N - 2, so 33 ends on
// row 1 and 32 ends on row 2.
TEST(TrendHeaderRows, FromTheLastDataRowUpward) {
  const HeaderRowsCase cases[] = {
      {"N = 2", 2, {1}},
      {"N = 6", 6, {5, 4, 3, 2, 1}},
      {"N = 32, every second row", 32, {30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2}},
      {"N = 33", 33, {31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 3, 1}},
      {"no data row", 1, {}},
  };
  for (const HeaderRowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrendHeaderRows(c.rowMatches), c.rows);
  }
  const std::vector<int> every = TrendHeaderRows(31);
  ASSERT_EQ(CountOf(every), 30);
  EXPECT_EQ(every.front(), 30);
  EXPECT_EQ(every.back(), 1);
}

struct HeaderTextCase {
  const char* name;
  const char* cell;
  int rowMatches;
  bool realTime;
  Text header;
};

// History cells keep the day of the month: padded to two digits ("2026-12-1" → "01") and followed
// by the day suffix up to N = 21, bare from N = 22. Real-time cells keep the first five characters
// (hh:mm) at any N, and an empty history cell gives the suffix alone.
TEST(TrendHeaderText, DayWithOrWithoutSuffixOrTime) {
  const HeaderTextCase cases[] = {
      {"N = 21 gets the suffix", "2026-12-11", 21, false, Gbk(u8"11日")},
      {"a one-digit day", "2026-12-1", 21, false, Gbk(u8"01日")},
      {"N = 22 has no suffix", "2026-12-11", 22, false, "11"},
      {"N = 32", "2026-12-01", 32, false, "01"},
      {"real time takes hh:mm", "09:35:12", 6, true, "09:35"},
      {"real time above 21 rows", "14:55", 40, true, "14:55"},
      {"empty cell", "", 6, false, Gbk(u8"日")},
  };
  for (const HeaderTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrendHeaderText(c.cell, c.rowMatches, c.realTime), c.header);
  }
}

}  // namespace
}  // namespace zembrin
