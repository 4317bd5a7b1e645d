// SPDX-License-Identifier: GPL-3.0-or-later
// The page values made from the live readers' values, as the views show them: figures stay
// numbers until shown, and a figure a reply lacks stays empty rather than becoming a number.
#include <gtest/gtest.h>

#include <cmath>

#include "sources/LiveTables.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using live::Figure;

// Each row pairs a cell maker with a figure and the text CellText must give. Amount figures are
// yuan, and the rows expect them shown in units of 10,000, so -58234405 is -5823.4405 before
// rounding. The digits are held to six characters, and decimal places are dropped one at a time
// until they fit: 47874650 gives 4787.465, shown as 4787.5, and -5823.44 shrinks to -5823. From
// 100,000,000 yuan the larger unit suffix takes over, so -140123456 shows as -1.40. A nullopt or
// NaN figure must give an empty text, never 0.00.
TEST(LiveTexts, FiguresAreShownWithTwoPlacesOrNotAtAll) {
  const struct {
    const char* name;
    PageCell (*cell)(const Figure&);
    Figure figure;
    const char* shown;
  } rows[] = {
      {"amount in yuan as wan", &LiveAmountCell, -58234405.0, "-5823\xCD\xF2"},
      {"amount rounded", &LiveAmountCell, 4787466.0, "478.75\xCD\xF2"},
      {"seven characters give up a place", &LiveAmountCell, 47874650.0, "4787.5\xCD\xF2"},
      {"tiny outflow shows no minus", &LiveAmountCell, -40.0, "0.00\xCD\xF2"},
      {"from 1 yi the unit is yi", &LiveAmountCell, -140123456.0, "-1.40\xD2\xDA"},
      {"just below 1 yi rounds up into it", &LiveAmountCell, 99999999.0, "1.00\xD2\xDA"},
      {"too many digits keep one place", &LiveAmountCell, -1234567890123.0, "-12346\xD2\xDA"},
      {"absent amount", &LiveAmountCell, std::nullopt, ""},
      {"not a number", &LiveAmountCell, std::nan(""), ""},
      {"percentage", &LivePercentCell, -9.72, "-9.72%"},
      {"absent percentage", &LivePercentCell, std::nullopt, ""},
      {"price", &LivePlainCell, 8.4, "8.40"},
      {"absent price", &LivePlainCell, std::nullopt, ""},
  };
  // All rows run in one loop, so SCOPED_TRACE attaches the row's name to any failing expectation.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CellText(row.cell(row.figure)), row.shown);
  }
}

// Here the inputs are already in units of 10,000 yuan. At label width, a figure below 10,000 of
// them keeps whole units, so -9934.17 shows as -9934. From 10,000 on it switches to one place of
// the larger unit: 36660 is 3.666, shown as 3.7. A value of 9999.6 rounds to 10000 and so moves
// into the larger unit as 1.0. YuanText multiplies back to yuan and groups the thousands, so
// -9934.17 becomes -99,341,700. A NaN or 1e300 must give empty texts rather than an absurd number.
TEST(LiveTexts, AmountsForNarrowLabelsAndTooltips) {
  struct Row {
    const char* name;
    double wan;
    const char* label;
    const char* tooltip;
  } rows[] = {
      {"below 1 yi: whole wan", -9934.17, "-9934\xCD\xF2", "-99,341,700 \xD4\xAA"},
      {"a tiny outflow shows no minus", -0.3, "0\xCD\xF2", "-3,000 \xD4\xAA"},
      {"from 1 yi: one place of yi", 36660.0, "3.7\xD2\xDA", "366,600,000 \xD4\xAA"},
      {"rounding into 1 yi", 9999.6, "1.0\xD2\xDA", "99,996,000 \xD4\xAA"},
      {"small", 12.0, "12\xCD\xF2", "120,000 \xD4\xAA"},
      {"not a number", std::nan(""), "", ""},
      {"beyond any market", 1e300, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FigureText(row.wan, PageCell::Form::kWan, FigureWidth::kLabel), row.label);
    EXPECT_EQ(YuanText(row.wan), row.tooltip);
  }
  // The same bound holds when FigureText is called without a width argument.
  EXPECT_EQ(FigureText(1e300, PageCell::Form::kWan), "");
}

// The colour of a figure is the direction of what it shows: a figure that rounds to nothing
// neither shows a minus nor falls, in a cell or in a label.
TEST(FigureDirections, FallingIsWhatTheShownFigureSays) {
  // Each row checks that the falls flag follows the text ShowFigure produced, not the raw sign. A
  // value of -0.003 rounds to 0.00 with no minus and does not fall, while -0.005 shows as -0.01
  // and falls. An amount of -0.3 falls in a cell, shown to two places, but rounds to 0 at label
  // width and does not fall there; -0.6 rounds to -1 and does.
  struct Row {
    const char* name;
    double number;
    PageCell::Form form;
    FigureWidth width;
    const char* shown;
    bool falls;
  } rows[] = {
      {"a small loss rounds to nothing", -0.003, PageCell::Form::kTwoPlaces, FigureWidth::kCell,
       "0.00", false},
      {"half a cent still shows", -0.005, PageCell::Form::kTwoPlaces, FigureWidth::kCell, "-0.01",
       true},
      {"a percentage", -9.72, PageCell::Form::kPercent, FigureWidth::kCell, "-9.72%", true},
      {"an amount that rounds to nothing in a cell", -0.004, PageCell::Form::kWan,
       FigureWidth::kCell, "0.00\xCD\xF2", false},
      {"the same amount falls in a cell from a cent", -0.3, PageCell::Form::kWan,
       FigureWidth::kCell, "-0.30\xCD\xF2", true},
      {"but not in a label of whole wan", -0.3, PageCell::Form::kWan, FigureWidth::kLabel,
       "0\xCD\xF2", false},
      {"a label rounds a loss up to a whole wan", -0.6, PageCell::Form::kWan, FigureWidth::kLabel,
       "-1\xCD\xF2", true},
      {"a gain in yi", 36660.0, PageCell::Form::kWan, FigureWidth::kLabel, "3.7\xD2\xDA", false},
      {"not a number", std::nan(""), PageCell::Form::kWan, FigureWidth::kLabel, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ShownFigure figure = ShowFigure(row.number, row.form, row.width);
    EXPECT_EQ(figure.text, row.shown);
    EXPECT_EQ(figure.falls, row.falls);
    // FigureText must agree with ShowFigure's text for every row, so the two paths cannot drift
    // apart.
    EXPECT_EQ(FigureText(row.number, row.form, row.width), row.shown);
  }
}

// Each cell kind decides falling its own way, as the rows show. A run cell falls when its written
// text begins with a minus, even a bare "-" or "-0", but a minus later in the text does not count.
// A sum cell falls when its number is below zero, and -0.0 is not below zero. A figure cell falls
// only when its rounded text shows a minus. A default PageCell never falls.
TEST(FigureDirections, ACellFallsByTheSignItShows) {
  struct Row {
    const char* name;
    PageCell cell;
    bool falls;
  } rows[] = {
      {"a run as the page wrote it", RunCell("-1520.3"), true},
      {"a run that is only a minus", RunCell("-"), true},
      {"a minus inside a run", RunCell("3-4"), false},
      {"a run of minus zero", RunCell("-0"), true},
      {"a sum below zero", PageCell{PageCell::Kind::kSum, {}, -2, PageCell::Form::kTwoPlaces},
       true},
      {"a sum of minus zero", PageCell{PageCell::Kind::kSum, {}, -0.0, PageCell::Form::kTwoPlaces},
       false},
      {"a figure that rounds to nothing", FigureCell(-0.001), false},
      {"an amount", FigureCell(-5823.44, PageCell::Form::kWan), true},
      {"no figure", PageCell{}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CellFalls(row.cell), row.falls);
  }
}

// Only the date, main and small figures vary between days. The rest are fixed so that one expected
// row can be written out. Medium 10359788 yuan is 1035.9788, shown as 1036.0. Large -13362003 is
// -1336.2003; -1336.2 would be seven characters, so it shows as -1336. Super-large likewise shows
// as -4487.
live::FlowDay Day(const char* date, Figure main, Figure small) {
  live::FlowDay day;
  day.date = date;
  day.mainNet = main;
  day.smallNet = small;
  day.mediumNet = 10359788.0;
  day.largeNet = -13362003.0;
  day.superLargeNet = -44872402.0;
  day.mainPercent = -9.72;
  day.superLargePercent = -7.49;
  day.close = 8.41;
  day.changePercent = -0.94;
  return day;
}

// Rows are counted from 1, as on screen, and columns from 0. rows.at throws for a row past the
// table, while the column index is not checked.
Text Cell(const FlowTable& table, int row, int column) {
  // A row index of 0 would wrap to the largest size_t here, and at() would throw.
  const FlowRow& cells = table.rows.at(static_cast<std::size_t>(row - 1));
  return CellText(cells[static_cast<std::size_t>(column)]);
}

// value() throws std::bad_optional_access when the table has no summary row, and the column goes
// through at().
Text Summary(const FlowTable& table, int column) {
  return CellText(table.summary.value().at(static_cast<std::size_t>(column)));
}

// The days are given oldest first. The table keeps only the newest two of the three, newest on
// top, but rowMatches still counts all three days.
TEST(LiveHistoryTable, ShowsTheNewestDaysFirstWithTheirFigures) {
  live::FlowHistory history;
  history.name = "PF";
  history.days = {Day("2023-12-15", 10000.0, 20000.0), Day("2023-12-18", -58234405.0, 47874618.0),
                  Day("2023-12-19", 30000.0, std::nullopt)};
  const FlowTable table = LiveHistoryTable(history, 2);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(FlowResultOf(table).rowMatches, 3);
  EXPECT_FALSE(table.noData);
  EXPECT_EQ(Cell(table, 1, 0), "2023-12-19");
  EXPECT_EQ(Cell(table, 2, 0), "2023-12-18");
  // The column order is: date, change percent, close, main percent, small, medium, large,
  // super-large, super-large percent, main net.
  const std::array<const char*, kFlowColumns> expected = {
      "2023-12-18",     "-0.94%",        "8.41",          "-9.72%", "4787.5\xCD\xF2",
      "1036.0\xCD\xF2", "-1336\xCD\xF2", "-4487\xCD\xF2", "-7.49%", "-5823\xCD\xF2"};
  for (int column = 0; column < kFlowColumns; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(Cell(table, 2, column), expected[static_cast<std::size_t>(column)]);
  }
  // The newest day lacks its small-order figure: an empty cell, not a 0.
  EXPECT_EQ(table.rows[0][4].kind, FlowCell::Kind::kEmpty);
  // The summary covers only the rows shown. Small holds just the 47874618 of the one shown day
  // that has it, giving 4787.5, and the oldest day's 10000 main is not added.
  EXPECT_EQ(Summary(table, 0), Gbk(u8"数据总汇 "));
  EXPECT_EQ(Summary(table, 4), "4787.5\xCD\xF2");  // only the day that has it
  EXPECT_EQ(Summary(table, 9), "-5820\xCD\xF2");   // 3.00 + -5823.44
  EXPECT_EQ(Summary(table, 8), "");                // percentages have no total
  // headers is reached through ->, so the table carries it apart from the rows.
  EXPECT_EQ(table.headers->at(3), Gbk(u8"主力占比"));
  EXPECT_EQ(table.headers->at(9), Gbk(u8"主力净额"));
  EXPECT_EQ(table.name, "PF");
}

// Asking for more days than exist gives every day and no padding. An empty history gives noData
// with no rows, not a table of blanks.
TEST(LiveHistoryTable, NeverShowsMoreDaysThanItHasOrNoneForNoDays) {
  live::FlowHistory history;
  history.days = {Day("2023-12-18", 1.0, 1.0)};
  EXPECT_EQ(LiveHistoryTable(history, 60).rows.size(), 1u);
  const FlowTable empty = LiveHistoryTable(live::FlowHistory{}, 5);
  EXPECT_TRUE(empty.noData);
  EXPECT_TRUE(empty.rows.empty());
}

TEST(LiveHistoryTable, TotalsTheFiguresNotTheirRoundedTexts) {
  // 40 yuan a day shows as 0.00 万元, yet three such days are 0.01 万元 all told.
  live::FlowHistory history;
  // Each day is 40 yuan, or 0.004 in units of 10,000. Each shows as 0.00, yet the summary adds the
  // unrounded 0.012 and shows 0.01.
  history.days = {Day("2023-12-14", 40.0, 40.0), Day("2023-12-15", 40.0, 40.0),
                  Day("2023-12-18", 40.0, 40.0)};
  const FlowTable table = LiveHistoryTable(history, 3);
  EXPECT_EQ(Cell(table, 1, 9), "0.00\xCD\xF2");
  EXPECT_EQ(Summary(table, 9), "0.01\xCD\xF2");
  // NumberAt gives back the unrounded figure in units of 10,000, which the summary is built from.
  EXPECT_DOUBLE_EQ(FlowResultOf(table).NumberAt(1, 9), 0.004);
}

// The fields are positional. The first figure is the main net and lands in column 9; the second,
// the negated main, lands in column 4; the nullopt third leaves column 5 empty.
live::FlowMinute Minute(const char* time, double main) {
  return {time, main, -main, std::nullopt, main / 2, main / 2};
}

// The minute figures are running day totals. Each interval row shows what the interval added, so
// 09:40 shows 250000 - 300000 = -50000 yuan, which is -5.00. The first row, at 09:35, shows the
// whole 300000 as 30.00. The 09:41 minute ends no whole interval and gets no row, yet the summary
// uses it: 1250000 gives 125.00, and -1250000 gives -125.0 within six characters.
TEST(LiveRealTimeTable, HoldsWhatEachIntervalAddedAndTheDaysTotals) {
  const std::vector<live::FlowMinute> minutes = {
      Minute("2024-06-19 09:31", 100000.0), Minute("2024-06-19 09:35", 300000.0),
      Minute("2024-06-19 09:40", 250000.0), Minute("2024-06-19 09:41", 1250000.0)};
  const FlowTable table = LiveRealTimeTable(minutes);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(Cell(table, 1, 0), "09:35");
  EXPECT_EQ(Cell(table, 1, 9), "30.00\xCD\xF2");
  EXPECT_EQ(Cell(table, 2, 0), "09:40");
  EXPECT_EQ(Cell(table, 2, 9), "-5.00\xCD\xF2");
  EXPECT_EQ(Cell(table, 2, 4), "5.00\xCD\xF2");
  // Columns a minute does not carry (change, close, the percentages and the third figure) stay
  // empty cells rather than zeros.
  for (const int column : {1, 2, 3, 5, 8}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(table.rows[1][static_cast<std::size_t>(column)].kind, FlowCell::Kind::kEmpty);
  }
  // The totals run to the latest minute sent, past the last whole interval.
  EXPECT_EQ(Summary(table, 9), "125.00\xCD\xF2");
  EXPECT_EQ(Summary(table, 4), "-125.0\xCD\xF2");
  EXPECT_EQ(Summary(table, 5), "");
  EXPECT_EQ(table.headers->at(0), Gbk(u8"时   段"));
  // No minutes at all gives the noData table.
  EXPECT_TRUE(LiveRealTimeTable({}).noData);
}

TEST(LiveStationQuote, KeepsWhatTheQuoteLacksEmpty) {
  // The name is trimmed, and price, change and percent are shown to two places, the percent with
  // its sign mark. The second value, 1690.0, is not checked by any expectation.
  const StationQuote full = LiveStationQuoteOf(2, {" MT ", 1700.5, 1690.0, 10.5, 0.62});
  EXPECT_EQ(full.station, 2);
  EXPECT_EQ(full.name, "MT");
  EXPECT_EQ(CellText(full.price), "1700.50");
  EXPECT_EQ(CellText(full.change), "10.50");
  EXPECT_EQ(CellText(full.percent), "0.62%");
  // A name of only spaces leaves name unset, and each missing figure gives an empty cell instead
  // of 0.00.
  const StationQuote bare =
      LiveStationQuoteOf(1, {"  ", std::nullopt, 1.0, std::nullopt, std::nullopt});
  EXPECT_FALSE(bare.name) << "a blank name leaves the strip's";
  EXPECT_TRUE(bare.price.Empty());
  EXPECT_TRUE(bare.change.Empty());
  EXPECT_TRUE(bare.percent.Empty());
}

// One board carries some figures and the other is all defaults. The main net of 123456789 shows as
// 1.23 in the larger unit, and small -5000 shows as -0.50. The figures the board lacks stay empty.
TEST(LiveSectorTable, RanksTheBoardsAndSaysWhenThereAreNone) {
  live::SectorFlowRow board;
  board.name = "BK";
  board.leaderName = "LEAD";
  board.changePercent = 1.5;
  board.mainNet = 123456789.0;
  board.smallNet = -5000.0;
  const SectorTable table = LiveSectorTableOf(std::vector<live::SectorFlowRow>{board, {}});
  EXPECT_EQ(table.page.status, SectorPageStatus::kOk);
  EXPECT_EQ(table.page.pieceCount, 3);
  ASSERT_EQ(table.page.rows.size(), 2u);
  const std::array<const char*, kSectorColumns> expected = {
      "BK", "LEAD", "1.50%", "-0.50\xCD\xF2", "", "", "", "", "", "1.23\xD2\xDA"};
  for (std::size_t column = 0; column < expected.size(); ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(CellText(table.page.rows[0][column]), expected[column]);
    EXPECT_TRUE(table.page.rows[1][column].Empty());  // a new board's "-" everywhere
  }
  EXPECT_EQ(table.headers->at(9), Gbk(u8"主力净额"));
  // No list at all and an empty list are told apart by status: the first is kNoTableBody, the
  // second kTooFewSectors.
  EXPECT_EQ(LiveSectorTableOf(std::nullopt).page.status, SectorPageStatus::kNoTableBody);
  EXPECT_EQ(LiveSectorTableOf(std::vector<live::SectorFlowRow>{}).page.status,
            SectorPageStatus::kTooFewSectors);
}

TEST(LiveHolderBars, ChartsTheBarsWithTheirChanges) {
  // Each row gives a date, a class code and three figures. The expectations fit this reading:
  // bars[1] adds the fourth figure of both classes, 12.5 + 30 = 42.5, and bars[0] shows what
  // remains of 100, 57.50%. Its change, -0.50%, is the negated rise of that sum from 42.0 in the
  // earlier report.
  const std::vector<live::HolderClassRow> now = {{"2026-09-30", "01", 10.0, 12.5, 0.5},
                                                 {"2026-09-30", "07", 2.0, 30.0, 0.0}};
  const std::vector<live::HolderClassRow> before = {{"2026-06-30", "01", 9.0, 12.0, 0.1},
                                                    {"2026-06-30", "07", 2.0, 30.0, 0.0}};
  const HolderBarsTable view = LiveHolderBarsOf("2026-09-30", now, before);
  EXPECT_TRUE(view.complete);
  EXPECT_EQ(view.dateCaption, JoinTexts(Gbk(u8"报告日期："), "2026-09-30"));
  EXPECT_DOUBLE_EQ(view.bars[1].value, 42.5);
  EXPECT_EQ(view.bars[0].caption, "57.50%");
  EXPECT_EQ(view.bars[3].change, "0.50%");
  EXPECT_EQ(view.bars[0].change, "-0.50%");
  // 中户 and 散户 are fed by no class of this report.
  EXPECT_EQ(view.bars[4].caption, "");
  EXPECT_EQ(view.bars[5].caption, "");
  EXPECT_DOUBLE_EQ(view.bars[5].value, 0.0);
  // Without rows for either report the view is marked incomplete.
  EXPECT_FALSE(LiveHolderBarsOf("2026-09-30", {}, {}).complete);
}

// The date is built as zero-padded year-month-day text with a fixed year; the holder changes and
// the last two fields stay empty.
live::HolderCountReport Report(int month, int day, Figure count, Figure change) {
  char date[32];
  std::snprintf(date, sizeof date, "2026-%02d-%02d", month, day);
  return {date, count, change, std::nullopt, std::nullopt};
}

TEST(LiveRetailTrend, DrawsTheLatestTwentyReportsOldestAtTheLeft) {
  std::vector<live::HolderCountReport> reports;  // newest first, as the service sorts them
  // At index i the month is 12 - i/3, the day is 28 - i and the count is 10000 + 100i. Even i gets
  // a change of +100 and odd i gets -100. The list is newest first, so i = 0 is the newest report
  // and i = 24 the oldest.
  for (int i = 0; i < 25; ++i) {
    reports.push_back(Report(12 - i / 3, 28 - i, 10000.0 + 100 * i, i % 2 == 0 ? 100.0 : -100.0));
  }
  // This report has a count of nullopt, so it is skipped instead of taking one of the twenty
  // places.
  reports.insert(reports.begin() + 1, Report(12, 27, std::nullopt, 5.0));  // no count: passed
  const RetailTrendTable trend = LiveRetailTrendOf(reports);
  ASSERT_TRUE(trend.found);
  ASSERT_EQ(trend.axis.size(), 20u);
  // The twenty kept are i = 0 to 19, drawn oldest at the left, so the front is i = 19. Its count
  // is 11900, which heads the scale, and its change is odd, so -100.
  EXPECT_EQ(trend.axis.front(), "06-09");  // the 20th newest
  EXPECT_EQ(trend.axis.back(), "12-28");
  EXPECT_EQ(trend.changes.back(), "+100");
  EXPECT_EQ(trend.changes.front(), "-100");
  EXPECT_EQ(trend.scale.front(), "11900");  // the largest, at the bottom label
  EXPECT_EQ(trend.scale.back(), "10000");
  ASSERT_EQ(trend.points.size(), 20u);
  // The newest point sits at the right end of the plot, at x = 600.
  EXPECT_DOUBLE_EQ(trend.points.back().x, 600.0);
  EXPECT_EQ(trend.pointLabels.back(), JoinTexts("2026-12-28", Gbk(u8" 股东户数 "), "10000"));
  EXPECT_EQ(trend.caption, Gbk(u8"近20期股东户数增减趋势线"));
}

TEST(LiveRetailTrend, NeedsTwoCountsForATrend) {
  // One count alone cannot make a trend, so found stays false when the other report lacks its
  // count.
  EXPECT_FALSE(LiveRetailTrendOf(
                   {Report(9, 30, 1000.0, std::nullopt), Report(6, 30, std::nullopt, std::nullopt)})
                   .found);
  const RetailTrendTable two =
      LiveRetailTrendOf({Report(9, 30, 1000.0, std::nullopt), Report(6, 30, 900.0, 1.0)});
  ASSERT_TRUE(two.found);
  // The changes run oldest to newest, so index 1 is the newest report, whose change is nullopt.
  EXPECT_EQ(two.changes[1], "") << "the newest report has no change";
  // The axis has more slots than there are reports, and the slots left over are empty texts.
  EXPECT_EQ(two.axis[2], "") << "past the reports the axis is blank";
  EXPECT_EQ(two.caption, Gbk(u8"近2期股东户数增减趋势线"));
}

}  // namespace
}  // namespace zembrin
