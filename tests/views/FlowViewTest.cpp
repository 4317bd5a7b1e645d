// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/FlowView.h"

#include <gtest/gtest.h>

#include <array>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/WindowQueries.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Raw colour values as the grids and labels report them; the tests compare them exactly.
constexpr Colour kRed = 0x5050FF;
constexpr Colour kSkyBlue = 0xF4E202;
constexpr Colour kYellow = 0x50FFFF;
constexpr Colour kSilver = 0xC0C0C0;
constexpr Colour kTeal = 0x808000;

// Header texts of columns 0 to 9 in history mode, in column order.
const std::array<const char8_t*, 10> kHistoryHeaders = {
    u8"日   期", u8"涨 跌 幅", u8"收 盘 价", u8"换 手 率", u8"5万以下",
    u8"5-20万",  u8"20-50万",  u8"50万以上", u8"百万以上", u8"净 流 入"};

class FlowGrids : public ::testing::Test {
 protected:
  void SetUp() override {
    // Message boxes go to the recorder; TearDown detaches it again before the members are
    // destroyed, since dialogs is declared last and so is destroyed first.
    form.SetDialogs(&dialogs);
    form.单选框_历史.SetSelected(true);  // as the window's creation does
  }
  void TearDown() override { form.SetDialogs(nullptr); }

  // Both buttons are set, so the form is in real-time mode whatever the other button held before.
  void SelectRealTime() {
    form.单选框_实时.SetSelected(true);
    form.单选框_历史.SetSelected(false);
  }

  std::array<LabelControl*, 6> Labels() {
    return {&form.标签1, &form.标签2, &form.标签3, &form.标签4, &form.标签5, &form.标签6};
  }

  // A flow result of N - 1 rows whose column 9 holds the given net inflows, on a grid of N + 1
  // rows (at least 12).
  void FillNetInflows(const std::vector<Text>& inflows) {
    // For three inflows n is 4: the grid gets max(5, 12) = 12 rows, n goes into the result, and
    // the inflows fill rows 1 to 3.
    const int n = CountOf(inflows) + 1;
    form.高级表格.SetRowCount(std::max(n + 1, 12));
    state.flow = FlowResult{n, {}, {}, std::nullopt};
    // CountOf(rows) + 1 is the next free 1-based row, which SetCell grows the rows to reach.
    for (const Text& inflow : inflows) SetCell(CountOf(state.flow.rows) + 1, 9, inflow);
  }

  // Cell (row, column) of the flow result, its rows grown to reach it.
  void SetCell(int row, int column, const Text& text) {
    // Rows are 1-based here: row k is stored at index k - 1, and the vector only grows, never
    // shrinks.
    if (CountOf(state.flow.rows) < row) state.flow.rows.resize(static_cast<std::size_t>(row));
    state.flow.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] =
        FlowCell{FlowCell::Kind::kRun, text, 0};
  }

  MainForm form;
  QueryState state;  // what the queries found, as the window keeps it
  zembrin::testing::RecordingDialogs dialogs;
};

TEST_F(FlowGrids, HistoryLayout) {
  SetupFlowGrids(form);
  const GridControl& grid = form.高级表格;
  for (int column = 0; column < 10; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(grid.CellText(0, column), Gbk(kHistoryHeaders[static_cast<std::size_t>(column)]));
    EXPECT_EQ(grid.CellAlignment(0, column), TextAlign::kCentre);
    EXPECT_EQ(grid.CellAlignment(1, column), TextAlign::kRight);
    EXPECT_EQ(grid.CellAlignment(11, column), TextAlign::kRight);
    EXPECT_EQ(grid.CellTextColour(0, column), kYellow);
  }
  EXPECT_EQ(grid.DefaultColumnWidth(), 59);
  EXPECT_EQ(grid.ColumnWidth(0), 68);
  EXPECT_EQ(grid.ColumnWidth(5), 59);
  EXPECT_EQ(grid.CellTextColour(5, 0), kYellow);
  EXPECT_EQ(grid.CellTextColour(5, 2), kSilver);
  EXPECT_EQ(grid.CellTextColour(11, 3), kSilver);
  EXPECT_EQ(form.高级表格_净流.RowHeight(0), 22);
}

TEST_F(FlowGrids, TradeGridTitlesAndLook) {
  SetupFlowGrids(form);
  const GridControl& trade = form.高级表格_交易;
  const std::array<const char8_t*, 9> titles = {u8"股票名称", u8"股票代码", u8"持 仓(股)",
                                                u8"交易行为", u8"交易时间", u8"交易价格",
                                                u8"昨日收盘", u8"止损设置", u8"止盈设置"};
  for (int row = 0; row < 9; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(trade.CellText(row, 0), Gbk(titles[static_cast<std::size_t>(row)]));
    EXPECT_EQ(trade.CellAlignment(row, 0), TextAlign::kCentre);
  }
  EXPECT_EQ(trade.ColumnWidth(0), 68);
  EXPECT_EQ(trade.CellTextColour(1, 1), kTeal);
  EXPECT_EQ(trade.CellTextColour(6, 4), kTeal);
}

// Laying out in history mode first and again after switching checks that the real-time layout
// overwrites headers already written.
TEST_F(FlowGrids, RealTimeHeadersKeepTheHistoryTextsOfColumnsOneToThreeAndNine) {
  SetupFlowGrids(form);
  SelectRealTime();
  SetupFlowGrids(form);
  const std::array<const char8_t*, 10> expected = {
      u8"更新时间", u8"涨 跌 幅", u8"收 盘 价", u8"换 手 率", u8"20万以下",
      u8"20-50万",  u8"50-100万", u8"百万以上", u8"五百万上", u8"净 流 入"};
  for (int column = 0; column < 10; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(form.高级表格.CellText(0, column), Gbk(expected[static_cast<std::size_t>(column)]));
  }
}

// Grids smaller than the layout: SetupFlowGrids must keep their row counts and write only cells
// that exist, such as the trade title at row 1.
TEST_F(FlowGrids, LayoutOnAGridOfOneRowStaysInside) {
  form.高级表格.SetRowCount(1);
  form.高级表格_交易.SetRowCount(2);
  form.高级表格_交易.SetColumnCount(1);
  SetupFlowGrids(form);
  EXPECT_EQ(form.高级表格.RowCount(), 1);
  EXPECT_EQ(form.高级表格.CellText(0, 9), Gbk(u8"净 流 入"));
  EXPECT_EQ(form.高级表格_交易.RowCount(), 2);
  EXPECT_EQ(form.高级表格_交易.CellText(1, 0), Gbk(u8"股票代码"));
}

struct SumCase {
  const char* name;
  std::vector<Text> inflows;            // column 9 of rows 1 to N - 1
  std::array<const char*, 6> captions;  // 标签1 to 标签6
};

std::vector<Text> Repeated(int count, const char* value) {
  return std::vector<Text>(static_cast<std::size_t>(count), value);
}

// Each step truncates toward zero: for 1.9, 2.9, -0.5 the sums run 1, 3, 2, giving "2"; a window
// is shown only when the rows hold that many days, so five rows fill the 3- and 5-day labels.
TEST_F(FlowGrids, HistorySummaryIsTheTruncatingRunningSum) {
  const SumCase cases[] = {
      {"1.9, 2.9, -0.5 give 2", {"1.9", "2.9", "-0.5"}, {"2", "", "", "", "", ""}},
      {"N = 6 fills labels 1 and 2 only", {"1", "2", "3", "4", "5"}, {"6", "15", "", "", "", ""}},
      {"two days fill nothing", {"7", "8"}, {"", "", "", "", "", ""}},
      {"small losses cut to zero show no sign",
       {"-0.5", "-0.6", "-0.7"},
       {"0", "", "", "", "", ""}},
      {"a negative sum", {"-10.5", "3", "-4"}, {"-11", "", "", "", "", ""}},
      {"units after the number", {Gbk(u8"12.5万"), "1", "1"}, {"14", "", "", "", "", ""}},
      {"sixty days", Repeated(60, "1"), {"3", "5", "10", "20", "30", "60"}},
      {"empty cells count nothing", Repeated(12, ""), {"0", "0", "0", "", "", ""}},
  };
  for (const SumCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Shrinking to one row first lets FillNetInflows size the grid afresh for each case.
    form.高级表格.SetRowCount(1);
    FillNetInflows(c.inflows);
    ShowFlowSummary(form, state.flow);
    const auto labels = Labels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(labels[i]->Caption(), c.captions[i]);
      // A caption without a minus sign, including "" and "0", is expected in red.
      EXPECT_EQ(labels[i]->TextColour(), FindText(c.captions[i], "-") != -1 ? kSkyBlue : kRed);
    }
    EXPECT_EQ(form.标签_净流显示.Caption(), Gbk(u8"  3日    5日     10日    20日    30日   60日"));
  }
}

// Cells that begin with a minus turn sky blue, except the date column, which stays yellow, and
// column 2, which stays silver; "3-4", empty cells and the header row do not.
TEST_F(FlowGrids, SignColoursOfTheFlowGrid) {
  SetupFlowGrids(form);
  GridControl& grid = form.高级表格;
  SetCell(1, 0, "-2026-12-11");
  SetCell(1, 1, "-1.25%");
  SetCell(1, 2, "-10.52");
  SetCell(1, 4, "-1520.3");
  SetCell(2, 4, "1520.3");
  SetCell(2, 9, "3-4");
  SetCell(11, 9, "-0");
  // rowMatches is set after SetCell has grown the rows to 11, so rows 1 to 11 are coloured,
  // including row 11 with "-0".
  state.flow.rowMatches = 12;
  ShowFlowSummary(form, state.flow);
  struct Case {
    int row, column;
    Colour colour;
  };
  const Case cases[] = {
      {1, 0, kYellow}, {1, 1, kSkyBlue}, {1, 2, kSilver},   {1, 4, kSkyBlue}, {2, 4, kRed},
      {2, 9, kRed},    {3, 5, kRed},     {11, 9, kSkyBlue}, {11, 8, kRed},    {0, 4, kYellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.column);
    EXPECT_EQ(grid.CellTextColour(c.row, c.column), c.colour);
  }
}

// In real-time mode the labels show the totals, not sums of the inflows; negatives are sky blue,
// and zero and positives are red.
TEST_F(FlowGrids, RealTimeSummaryShowsTheSummaryRow) {
  SelectRealTime();
  FillNetInflows({"1", "2", "3", "4"});
  state.flow.totals = {-30.5, 12, -7, 0.25, 0, -3};
  const std::array<const char*, 6> row = {"-30.5", "12", "-7", "0.25", "0", "-3"};
  ShowFlowSummary(form, state.flow);
  EXPECT_EQ(form.标签_净流显示.Caption(), Gbk(u8" 20万   50万    100万   500万   800万  总净流"));
  const std::array<Colour, 6> colours = {kSkyBlue, kRed, kSkyBlue, kRed, kRed, kSkyBlue};
  const auto labels = Labels();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(labels[i]->Caption(), row[i]);
    EXPECT_EQ(labels[i]->TextColour(), colours[i]);
  }
}

// Three rows with rowMatches 4 give rows 1 to 3 plus a summary row 4 holding their total, 9.5 +
// 10.25 - 3 = 16.75.
TEST_F(FlowGrids, FiguresSortByTheirNumbersAndTheSummaryByItsTotals) {
  FlowPage page;
  page.rowMatches = 4;
  for (const char* net : {"9.5", "10.25", "-3"}) {
    FlowRow& row = page.rows.emplace_back();
    row[kDateColumn] = RunCell("2026-12-11");
    row[kNetFlowColumn] = RunCell(net);
  }
  ASSERT_TRUE(ShowFlowPage(form, state, page));
  const GridControl& grid = form.高级表格;
  EXPECT_EQ(grid.CellNumber(1, 9), 9.5);
  EXPECT_EQ(grid.CellNumber(2, 9), 10.25);
  EXPECT_EQ(grid.CellNumber(3, 9), -3);
  EXPECT_EQ(grid.CellText(4, 9), "16.75");
  EXPECT_EQ(grid.CellNumber(4, 9), 16.75);
  EXPECT_EQ(grid.CellNumber(1, kDateColumn), std::nullopt) << "dates sort as text";
  EXPECT_EQ(grid.CellNumber(1, 5), std::nullopt) << "an empty cell has no number";
  EXPECT_EQ(grid.CellNumber(5, 9), std::nullopt) << "a padding row";
}

// With rowMatches 70 on a three-row grid, every window adds row 1 to cells that read as empty, so
// every label shows 4 rather than failing.
TEST_F(FlowGrids, SummaryWithARowCountBeyondTheGridReadsEmptyCells) {
  form.高级表格.SetRowCount(3);
  SetCell(1, 9, "4");
  state.flow.rowMatches = 70;
  ShowFlowSummary(form, state.flow);
  EXPECT_EQ(form.标签1.Caption(), "4");
  EXPECT_EQ(form.标签6.Caption(), "4");
}

}  // namespace
}  // namespace zembrin
