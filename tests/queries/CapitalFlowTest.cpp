// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/NetFlowChart.h"
#include "queries/CapitalFlow.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QTimer>

#include <array>

#include "pages/QuoteAnswer.h"
#include "tests/support/ClassicPages.h"
#include "tests/support/FlowFixtures.h"
#include "tests/support/FormFixture.h"
#include "tests/support/WindowQueries.h"
#include "text/Gbk.h"
#include "views/FlowView.h"
#include "web/Request.h"

namespace zembrin {
namespace {

using flow_test::FormWithFixtureSite;
using flow_test::ReadFixture;

// Drives QueryCapitalFlow and the quote queries against sites that serve fixture pages by path,
// then compares the form's flow grid, trend grid, labels and the shared state with what each page
// should give. The CapitalFlow fixture selects five days of history, lays out the grids and types
// 600000 before each test; CapitalFlowOnSimulator runs the same query against the simulated sites;
// QuoteStrip drives the quote queries alone. Each query is awaited with QCoro::waitFor, so the
// assertions see its finished result.
constexpr Colour kRed = 0x5050FF;
constexpr Colour kSkyBlue = 0xF4E202;

// The history path for code 600000 and the five days of combo item 1.
const char* const kHistory5 = "/history/600000/5/1.html";
const char* const kRealTime = "/now/600000.html";
const char* const kStation1 = "/N_StockQuote.aspx?StockCode=600000&StockMarket=1";

// A history page of `rowMatches` rows; row i (from 1) is dated day i of a month and has a net
// inflow of i.
Text HistoryPage(int rowMatches) {
  Text page = "<table>\n";
  for (int i = 1; i <= rowMatches; ++i) {
    // Days below 10 get a leading zero, so the dates read 2026-10-01, 2026-10-02 and so on.
    const Text day = (i < 10 ? "0" : "") + NumberToText(i);
    const Text n = NumberToText(i);
    // Each row has eleven cells: the date, four figures, -n and six cells holding n.
    page += JoinTexts("<tr align=\"center\"><td>2026-10-", day, "</td><td>1.5%</td><td>10.5</td>",
                      "<td>0.3%</td><td>999</td><td>-", n, "</td><td>", n, "</td><td>", n,
                      "</td><td>", n, "</td><td>", n, "</td><td>", n, "</td></tr>\n");
  }
  return page + "</table>";
}

// Everything a capital-flow query may touch.
struct FlowSnapshot {
  // The flow grid's first ten columns, row after row; left empty, with flowRows 0, when the
  // snapshot is taken without the grid.
  std::vector<Text> flowCells;
  int flowRows = 0;
  std::vector<Text> trendHeaders;
  int trendColumns = 0;
  int trendColumn0Width = 0;
  std::vector<Text> captions;
  int rowMatches = 0;  // as the query keeps them for the summary and the chart
  int extraWidth = 0;

  bool operator==(const FlowSnapshot&) const = default;
};

class CapitalFlow : public FormWithFixtureSite {
 protected:
  void SetUp() override {
    FormWithFixtureSite::SetUp();
    // Combo item 1 is the five days of kHistory5.
    form.组合框1.SetCurrentSelection(1);
    SelectHistory();
    SetupFlowGrids(form);  // as the window's creation does
    site.Serve(kHistory5, ReadFixture("flow_history_6.html"));
    site.Serve(kRealTime, ReadFixture("flow_realtime_4.html"));
    site.Serve(kStation1, ReadFixture("quote_station1_600000.txt"));
    TypeCode("600000");
  }

  void SelectHistory() {
    form.单选框_历史.SetSelected(true);
    form.单选框_实时.SetSelected(false);
  }
  void SelectRealTime() {
    form.单选框_实时.SetSelected(true);
    form.单选框_历史.SetSelected(false);
  }

  // Snapshot(false) leaves out the flow grid, for tests that check the grid on their own and want
  // everything else compared as unchanged.
  FlowSnapshot Snapshot(bool withFlowGrid = true) const {
    FlowSnapshot snapshot;
    const GridControl& grid = form.高级表格;
    snapshot.flowRows = withFlowGrid ? grid.RowCount() : 0;
    for (int row = 0; withFlowGrid && row < grid.RowCount(); ++row) {
      for (int column = 0; column < 10; ++column) {
        snapshot.flowCells.push_back(grid.CellText(row, column));
      }
    }
    const GridControl& trend = form.高级表格_净流;
    snapshot.trendColumns = trend.ColumnCount();
    snapshot.trendColumn0Width = trend.ColumnWidth(0);
    for (int column = 0; column < trend.ColumnCount(); ++column) {
      snapshot.trendHeaders.push_back(trend.CellText(0, column));
    }
    for (const LabelControl* label :
         {&form.标签_代码显示, &form.标签_通道显示, &form.标签_行情站号, &form.标签_股名显示,
          &form.标签_现价, &form.标签_净流显示, &form.标签1, &form.标签2, &form.标签6}) {
      snapshot.captions.push_back(label->Caption());
    }
    // The query's state is compared too, since a refused query must leave it alone as well.
    snapshot.rowMatches = state.flow.rowMatches;
    snapshot.extraWidth = state.trend.extraWidth;
    return snapshot;
  }

  std::vector<Text> Row(int row) const {
    std::vector<Text> cells;
    for (int column = 0; column < 10; ++column) {
      cells.push_back(form.高级表格.CellText(row, column));
    }
    return cells;
  }

  std::vector<Text> TrendHeaders() const {
    std::vector<Text> headers;
    for (int column = 0; column < form.高级表格_净流.ColumnCount(); ++column) {
      headers.push_back(form.高级表格_净流.CellText(0, column));
    }
    return headers;
  }
};

TEST_F(CapitalFlow, HistoryOfFiveDays) {
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  const GridControl& grid = form.高级表格;
  // Six row matches give five dates in rows 1 to 5 and the summary in row 6, with empty rows up to
  // the minimum of twelve.
  EXPECT_EQ(grid.RowCount(), 12);
  EXPECT_EQ(Row(0)[0], Gbk(u8"日   期"));
  EXPECT_EQ(Row(1), (std::vector<Text>{"2026-12-11", "1.25%", "10.52", "0.31%", "-1520.3", "830.5",
                                       "0", "-12.8", "400", "1.9"}));
  EXPECT_EQ(Row(5)[0], "2026-12-07");
  EXPECT_EQ(Row(6), (std::vector<Text>{Gbk(u8"数据总汇 "), "", "", "", "-1511.1", "795.3", "13.7",
                                       "-2.7", "400", "-0.2"}));
  EXPECT_EQ(Row(7), std::vector<Text>(10));
  // A negative figure is coloured sky blue and a positive one red.
  EXPECT_EQ(grid.CellTextColour(1, 4), kSkyBlue);
  EXPECT_EQ(grid.CellTextColour(1, 5), kRed);

  EXPECT_EQ(state.flow.rowMatches, 6);
  EXPECT_EQ(form.标签_代码显示.Caption(), "(600000)");
  EXPECT_EQ(form.标签_通道显示.Caption(), Gbk(u8"当前数据站 ②"));
  // In history mode only the first two summary labels get text, and the empty ones still take red.
  const std::array<const char*, 6> sums = {"2", "-2", "", "", "", ""};
  const std::array<Colour, 6> colours = {kRed, kSkyBlue, kRed, kRed, kRed, kRed};
  const std::array<const LabelControl*, 6> labels = {&form.标签1, &form.标签2, &form.标签3,
                                                     &form.标签4, &form.标签5, &form.标签6};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(labels[i]->Caption(), sums[i]);
    EXPECT_EQ(labels[i]->TextColour(), colours[i]);
  }

  EXPECT_EQ(form.标签_行情站号.Caption(), Gbk(u8"当前行情站 ①"));
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"浦发银行"));
  EXPECT_EQ(form.标签_现涨幅.Caption(), "1.25%");

  const GridControl& trend = form.高级表格_净流;
  // Trend column 0 takes the last dated grid row, 2026-12-07, and the headers run back up to the
  // first row, each the day of the month with 日.
  EXPECT_EQ(TrendHeaders(), (std::vector<Text>{Gbk(u8"07日"), Gbk(u8"08日"), Gbk(u8"09日"),
                                               Gbk(u8"10日"), Gbk(u8"11日")}));
  EXPECT_EQ(trend.DefaultColumnWidth(), 120);
  EXPECT_EQ(trend.ColumnWidth(0), 120);
  EXPECT_EQ(trend.CellAlignment(0, 4), TextAlign::kRight);
  EXPECT_EQ(state.trend, (TrendLayout{5, 0}));
  // Only the flow page and station 1 are requested; station 2 is not asked when station 1 answers.
  EXPECT_EQ(site.Requests(), (std::vector<std::string>{kHistory5, kStation1}));
}

TEST_F(CapitalFlow, RealTimeMode) {
  SelectRealTime();
  // Item 5 is sixty days, but in real-time mode the first request is still the real-time page.
  form.组合框1.SetCurrentSelection(5);
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(site.Requests().front(), kRealTime);
  // Real-time rows carry times instead of dates, and column 8 holds whole numbers, as 270 and 300
  // show.
  EXPECT_EQ(Row(1), (std::vector<Text>{"09:35", "0.52%", "10.60", "0.02%", "-50.2", "30.1", "-10.4",
                                       "120.5", "270", "-215.6"}));
  EXPECT_EQ(Row(2)[0], "09:40");
  EXPECT_EQ(Row(2)[8], "300");
  EXPECT_EQ(Row(4), (std::vector<Text>{Gbk(u8"数据总汇 "), "", "", "", "-69.2", "42.1", "-2.4",
                                       "117.5", "581", "93.4"}));
  EXPECT_EQ(Row(0)[0], Gbk(u8"更新时间"));
  EXPECT_EQ(Row(0)[8], Gbk(u8"五百万上"));
  EXPECT_EQ(Row(0)[9], Gbk(u8"净 流 入"));
  EXPECT_EQ(form.标签_净流显示.Caption(), Gbk(u8" 20万   50万    100万   500万   800万  总净流"));
  const std::array<const char*, 6> summary = {"-69.2", "42.1", "-2.4", "117.5", "581", "93.4"};
  const std::array<const LabelControl*, 6> labels = {&form.标签1, &form.标签2, &form.标签3,
                                                     &form.标签4, &form.标签5, &form.标签6};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(labels[i]->Caption(), summary[i]);
    // Each summary label takes sky blue when its text starts with '-', and red otherwise.
    EXPECT_EQ(labels[i]->TextColour(), summary[i][0] == '-' ? kSkyBlue : kRed);
  }
  // Trend columns run from the last time row back to the first.
  EXPECT_EQ(TrendHeaders(), (std::vector<Text>{"09:45", "09:40", "09:35"}));
}

TEST_F(CapitalFlow, CodeMustBeSixBytes) {
  struct Case {
    const char* name;
    const char* codeBox;
    bool accepted;
  };
  // The code box is trimmed and must then be six bytes. Only the length is checked, so six letters
  // pass.
  const Case cases[] = {
      {"five characters", "60000", false},
      {"seven characters", "6000001", false},
      {"empty", "", false},
      {"spaces only", "      ", false},
      {"spaces around a good code", "  600000 ", true},
      {"six letters pass", "abcdef", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    flow_test::FixtureSite silent;
    // Every site points at a server that serves no page. An accepted code therefore reaches the
    // history path and fails the link, while a refused code never sends a request.
    sites.siteA = sites.quote1 = sites.quote2 = silent.HostPort();
    TypeCode(c.codeBox);
    const FlowSnapshot before = Snapshot();
    QCoro::waitFor(QueryCapitalFlow(form, state, sites));
    if (c.accepted) {
      ASSERT_FALSE(silent.Requests().empty());
      EXPECT_EQ(silent.Requests().front(),
                JoinTexts("/history/", TrimSpaces(c.codeBox), "/5/1.html"));
      EXPECT_EQ(MessageTexts(), std::vector<Text>{Gbk(u8"数据链接失败,请稍后重试")});
    } else {
      EXPECT_TRUE(silent.Requests().empty());
      EXPECT_EQ(MessageTexts(), std::vector<Text>{Gbk(u8"输入的代码有误,请重新输入")});
      // A refused code changes nothing the query could touch.
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

TEST_F(CapitalFlow, CodeChangedWhileThePageLoadsIsReadAgain) {
  // Station 1's path for 000001 with market 2 is served the same fixture, so only the request
  // shows which code was read.
  site.Serve("/N_StockQuote.aspx?StockCode=000001&StockMarket=2",
             ReadFixture("quote_station1_600000.txt"));
  // Runs inside the wait for the flow page, as a handler nested in the query would.
  site.AnswerAfter(std::chrono::milliseconds(200));
  QTimer::singleShot(0, &timers, [this] { TypeCode(" 000001"); });
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_EQ(form.标签_代码显示.Caption(), "(000001)");
  // The station 1 request carries the new, trimmed code and market 2, so the quote step reads the
  // code box again after the flow page arrives.
  EXPECT_EQ(site.Requests(), (std::vector<std::string>{
                                 kHistory5, "/N_StockQuote.aspx?StockCode=000001&StockMarket=2"}));
}

TEST_F(CapitalFlow, DaysOfTheComboGoIntoTheHistoryPath) {
  // Combo items 0 to 5 map to 3, 5, 10, 20, 30 and 60 days in the path.
  const std::array<const char*, 6> days = {"3", "5", "10", "20", "30", "60"};
  for (int item = 0; item < 6; ++item) {
    SCOPED_TRACE(item);
    flow_test::FixtureSite silent;
    // Only the flow site is silenced; with no flow page the query requests nothing else.
    sites.siteA = silent.HostPort();
    form.组合框1.SetCurrentSelection(item);
    QCoro::waitFor(QueryCapitalFlow(form, state, sites));
    EXPECT_EQ(silent.Requests(),
              std::vector<std::string>{JoinTexts("/history/600000/", days[item], "/1.html")});
  }
}

TEST_F(CapitalFlow, UnknownCodeKeepsThePreviousResult) {
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  const FlowSnapshot before = Snapshot();
  // A page showing error_02.gif is read as an unknown code, even though it also holds a row match.
  site.Serve("/history/999999/5/1.html",
             "<html><img src=\"/img/error_02.gif\"><tr align=\"center\">1</tr></html>");
  TypeCode("999999");
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_EQ(MessageTexts(), std::vector<Text>{Gbk(u8"抱歉,暂无该股票数据")});
  // The message comes alone, and the grids, labels and state keep the first query's result.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CapitalFlow, PagesWithoutTwoRowsFailTheLink) {
  struct Case {
    const char* name;
    Text page;
  };
  // Fewer than two row matches fail the link, and the real-time page's rows do not match in
  // history mode.
  const Case cases[] = {
      {"empty page", ""},
      {"one row", HistoryPage(1)},
      {"rows of another mode", ReadFixture("flow_realtime_4.html")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    site.Serve(kHistory5, c.page);
    {
      // Thirty grid rows whose column 3 says "old", shown through the grid's view.
      FlowTable old;
      old.rows.resize(28);
      for (FlowRow& row : old.rows) row[3] = RunCell("old");
      FlowResult scratch;
      ASSERT_TRUE(FlowView(form).ShowRows(old, scratch));
      // The 28 data rows plus the header and summary rows.
      ASSERT_EQ(form.高级表格.RowCount(), 30);
    }
    const FlowSnapshot before = Snapshot(false);
    QCoro::waitFor(QueryCapitalFlow(form, state, sites));
    EXPECT_EQ(MessageTexts(), std::vector<Text>{Gbk(u8"数据链接失败,请稍后重试")});
    // On this failure the flow grid is cut back to twelve rows and rows 2 to 11 are emptied, while
    // everything outside the flow grid stays as it was.
    EXPECT_EQ(form.高级表格.RowCount(), 12);
    for (int row = 2; row < 12; ++row) {
      EXPECT_EQ(Row(row), std::vector<Text>(10)) << row;
    }
    EXPECT_EQ(Snapshot(false), before);
  }
}

TEST_F(CapitalFlow, ShortRowsLeaveTheirMissingCellsEmpty) {
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  // The second page's rows lack cells, and its result replaces the full result of the first query.
  site.Serve(kHistory5, ReadFixture("flow_history_short.html"));
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Row(1)[9], "1.9");
  EXPECT_EQ(Row(2), (std::vector<Text>{"2026-12-10", "-0.47%", "10.39", "0.28%", "12.5", "88.1", "",
                                       "", "", ""}));
  // A row with only its date keeps its other nine cells empty.
  EXPECT_EQ(Row(3), (std::vector<Text>{"2026-12-09", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(Row(4), (std::vector<Text>{Gbk(u8"数据总汇 "), "", "", "", "-1507.8", "918.6", "0",
                                       "-12.8", "400", "1.9"}));
  EXPECT_EQ(form.标签1.Caption(), "1");
}

struct RowCountCase {
  int rowMatches;
  int gridRows;
};

TEST_F(CapitalFlow, RowCountIsNPlusOneAndAtLeastTwelve) {
  // A page of n row matches gives n + 1 grid rows, but never fewer than twelve; for example, 12
  // matches give 13 rows.
  const RowCountCase cases[] = {{2, 12}, {10, 12}, {11, 12}, {12, 13}, {40, 41}};
  for (const RowCountCase& c : cases) {
    SCOPED_TRACE(c.rowMatches);
    site.Serve(kHistory5, HistoryPage(c.rowMatches));
    QCoro::waitFor(QueryCapitalFlow(form, state, sites));
    EXPECT_EQ(form.高级表格.RowCount(), c.gridRows);
    EXPECT_EQ(form.高级表格.CellText(c.rowMatches, 0), Gbk(u8"数据总汇 "));
    // HistoryPage dates row i with day i, so grid row n - 1 shows day n - 1 and row n holds the
    // summary.
    EXPECT_EQ(form.高级表格.CellText(c.rowMatches - 1, 0),
              JoinTexts("2026-10-", c.rowMatches < 11 ? "0" : "", NumberToText(c.rowMatches - 1)));
    EXPECT_EQ(state.flow.rowMatches, c.rowMatches);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

struct TrendCase {
  const char* name;
  int rowMatches;
  int headed;            // columns with a header
  const char8_t* first;  // header of column 0
  const char8_t* last;   // header of the last headed column
  int defaultWidth;
  int column0Width;
  const char* extraWidth;
};

TEST_F(CapitalFlow, TrendGridHeadersAndWidths) {
  // Headers keep their 日 suffix up to 21 row matches and drop it from 22. Up to 30 columns every
  // column is headed; past that every second one is, 15 of 31. In these rows the default width is
  // 600 / columns cut down, doubled past 30 columns, and column 0 is wider by extraWidth, twice
  // over when doubled (38 + 2 x 9 = 56).
  const TrendCase cases[] = {
      {"M = 4", 5, 4, u8"04日", u8"01日", 150, 150, "0"},
      {"M = 7", 8, 7, u8"07日", u8"01日", 85, 89, "4"},
      {"M = 9", 10, 9, u8"09日", u8"01日", 66, 70, "4"},
      {"N = 21 with the day suffix", 21, 20, u8"20日", u8"01日", 30, 30, "0"},
      {"N = 22 without", 22, 21, u8"21", u8"01", 28, 38, "10"},
      {"N = 31 one column per row", 31, 30, u8"30", u8"01", 20, 20, "0"},
      {"N = 32 every second row", 32, 15, u8"30", u8"02", 38, 56, "9"},
  };
  for (const TrendCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting the column count makes each case lay the trend grid out from scratch.
    form.高级表格_净流.SetColumnCount(0);
    site.Serve(kHistory5, HistoryPage(c.rowMatches));
    QCoro::waitFor(QueryCapitalFlow(form, state, sites));
    const std::vector<Text> headers = TrendHeaders();
    // One trend column per dated row.
    ASSERT_EQ(CountOf(headers), c.rowMatches - 1);
    EXPECT_EQ(headers.front(), Gbk(c.first));
    EXPECT_EQ(headers[static_cast<std::size_t>(c.headed - 1)], Gbk(c.last));
    for (int k = c.headed; k < CountOf(headers); ++k) {
      EXPECT_EQ(headers[static_cast<std::size_t>(k)], "") << k;
    }
    EXPECT_EQ(form.高级表格_净流.DefaultColumnWidth(), c.defaultWidth);
    EXPECT_EQ(form.高级表格_净流.ColumnWidth(0), c.column0Width);
    EXPECT_EQ(NumberToText(state.trend.extraWidth), c.extraWidth);
    EXPECT_EQ(state.trend.columns, c.rowMatches - 1);
  }
}

}  // namespace
}  // namespace zembrin

namespace zembrin {
namespace {

// The whole query against the simulated sites, on 2026-12-11 (a Friday) at 15:30.
class CapitalFlowOnSimulator : public testing::FormWithSimulator {
 protected:
  // The same setup as CapitalFlow's, pointed at the simulator's sites.
  void SetUp() override {
    FormWithSimulator::SetUp();
    form.组合框1.SetCurrentSelection(1);
    form.单选框_历史.SetSelected(true);
    SetupFlowGrids(form);
    TypeCode("600000");
  }

  void SelectDays(int item) { form.组合框1.SetCurrentSelection(item); }
  void SelectRealTime() {
    form.单选框_实时.SetSelected(true);
    form.单选框_历史.SetSelected(false);
  }
  int RowMatches() const { return state.flow.rowMatches; }
  Text Cell(int row, int column) const { return form.高级表格.CellText(row, column); }
  Text TrendHeader(int column) const { return form.高级表格_净流.CellText(0, column); }

  std::vector<Text> SummaryCaptions() const {
    std::vector<Text> captions;
    for (const LabelControl* label :
         {&form.标签1, &form.标签2, &form.标签3, &form.标签4, &form.标签5, &form.标签6}) {
      captions.push_back(label->Caption());
    }
    return captions;
  }

  // The quote strip's six captions, compared whole before and after a failing query.
  std::vector<Text> Strip() const {
    return {form.标签_行情站号.Caption(), form.标签_股名显示.Caption(),
            form.标签_代码显示.Caption(), form.标签_现价.Caption(),
            form.标签_涨跌.Caption(),     form.标签_现涨幅.Caption()};
  }

  std::vector<Text> Messages() const {
    std::vector<Text> texts;
    for (const auto& message : dialogs.messages) {
      texts.push_back(message.text);
    }
    return texts;
  }
};

TEST_F(CapitalFlowOnSimulator, FiveDays) {
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(RowMatches(), 6);
  EXPECT_EQ(form.高级表格.RowCount(), 12);
  const std::array<const char*, 5> dates = {"2026-12-11", "2026-12-10", "2026-12-09", "2026-12-08",
                                            "2026-12-07"};
  for (int row = 1; row <= 5; ++row) {
    EXPECT_EQ(Cell(row, 0), dates[static_cast<std::size_t>(row - 1)]);
    // Every dated row has a net inflow.
    EXPECT_FALSE(Cell(row, 9).empty()) << row;
  }
  EXPECT_EQ(Cell(6, 0), Gbk(u8"数据总汇 "));
  const std::vector<Text> captions = SummaryCaptions();
  EXPECT_FALSE(captions[0].empty());
  EXPECT_FALSE(captions[1].empty());
  // In history mode only the first two summary labels carry text.
  EXPECT_EQ(std::vector<Text>(captions.begin() + 2, captions.end()), std::vector<Text>(4));
  EXPECT_EQ(form.标签_行情站号.Caption(), Gbk(u8"当前行情站 ①"));
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"浦发银行"));
  EXPECT_EQ(form.标签_代码显示.Caption(), "(600000)");
  EXPECT_EQ(form.高级表格_净流.ColumnCount(), 5);
  EXPECT_EQ(TrendHeader(0), Gbk(u8"07日"));
  EXPECT_EQ(TrendHeader(4), Gbk(u8"11日"));
}

TEST_F(CapitalFlowOnSimulator, SixtyDaysUseEverySecondRowAndDoubleTheWidths) {
  SelectDays(5);
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  const int n = RowMatches();
  // Sixty days give 61 row matches: 60 dated rows, the summary in row 61, and 62 grid rows.
  ASSERT_EQ(n, 61);
  EXPECT_EQ(form.高级表格.RowCount(), 62);
  EXPECT_EQ(Cell(60, 0).size(), 10u);  // a date
  const GridControl& trend = form.高级表格_净流;
  ASSERT_EQ(trend.ColumnCount(), 60);
  for (int k = 0; k < 30; ++k) {
    // Past 30 columns every second row is headed, starting from the second-to-last dated row (n -
    // 2) and going upward; each header is the date's last two bytes, without 日.
    EXPECT_EQ(TrendHeader(k), RightBytes(Cell(n - 2 - 2 * k, 0), 2)) << k;
  }
  EXPECT_EQ(TrendHeader(30), "");
  EXPECT_EQ(trend.DefaultColumnWidth(), 20);
  EXPECT_EQ(trend.ColumnWidth(0), 20);
  for (const Text& caption : SummaryCaptions()) {
    EXPECT_FALSE(caption.empty());
  }
}

TEST_F(CapitalFlowOnSimulator, RealTime) {
  SelectRealTime();
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  const int n = RowMatches();
  ASSERT_GT(n, 2);
  EXPECT_EQ(Cell(0, 0), Gbk(u8"更新时间"));
  EXPECT_EQ(Cell(0, 1), Gbk(u8"涨 跌 幅"));
  EXPECT_EQ(Cell(1, 0).size(), 5u);
  EXPECT_EQ(FindText(Cell(1, 0), ":"), 3);
  for (int row = 1; row < n; ++row) {
    // Column 8 holds whole numbers in real-time mode.
    EXPECT_EQ(FindText(Cell(row, 8), "."), -1) << "a whole sum in row " << row;
  }
  EXPECT_EQ(form.标签_净流显示.Caption(), Gbk(u8" 20万   50万    100万   500万   800万  总净流"));
  std::vector<Text> summary;
  for (int column = 4; column <= 9; ++column) {
    summary.push_back(Cell(n, column));
  }
  // The summary labels show the summary row's columns 4 to 9.
  EXPECT_EQ(SummaryCaptions(), summary);
  // Trend header 0 is the first five bytes, the time, of the last dated row, or of the row before
  // it when more than 31 rows make only every second row count.
  EXPECT_EQ(TrendHeader(0), LeftBytes(Cell(n - (n > 31 ? 2 : 1), 0), 5));
  EXPECT_EQ(FindText(TrendHeader(0), ":"), 3);
}

TEST_F(CapitalFlowOnSimulator, UnknownCodeKeepsThePreviousResult) {
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  const Text date = Cell(1, 0);
  const std::vector<Text> strip = Strip();
  TypeCode("999999");
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_EQ(Messages(), std::vector<Text>{Gbk(u8"抱歉,暂无该股票数据")});
  EXPECT_EQ(Cell(1, 0), date);
  EXPECT_EQ(Strip(), strip);
  // The row count in state also stays at the first query's 6.
  EXPECT_EQ(state.flow.rowMatches, 6);
}

TEST_F(CapitalFlowOnSimulator, BrokenFlowPagesFailTheLink) {
  // Each fault breaks the history page in its own way, and each gives the same link failure.
  for (const char* fault : {"single", "empty", "reset"}) {
    SCOPED_TRACE(fault);
    dialogs.messages.clear();
    ASSERT_TRUE(simulator.SetFault("history", fault));
    const std::vector<Text> strip = Strip();
    QCoro::waitFor(QueryCapitalFlow(form, state, sites));
    EXPECT_EQ(Messages(), std::vector<Text>{Gbk(u8"数据链接失败,请稍后重试")});
    // The flow grid is left at twelve rows and the channel caption is emptied, but the quote strip
    // stays.
    EXPECT_EQ(form.高级表格.RowCount(), 12);
    EXPECT_EQ(Strip(), strip);
    EXPECT_EQ(form.标签_通道显示.Caption(), "");
    simulator.ClearFaults();
  }
}

TEST_F(CapitalFlowOnSimulator, QuoteFallsBackToStation2) {
  // Station 1 answering with 16 or 18 fields, or not at all, hands over to station 2 each time.
  for (const char* fault : {"fields16", "fields18", "empty"}) {
    SCOPED_TRACE(fault);
    form.标签_行情站号.SetCaption("");
    // Both captions are emptied first so that station 2 is seen to write them.
    form.标签_代码显示.SetCaption("");
    ASSERT_TRUE(simulator.SetFault("quote1", fault));
    QCoro::waitFor(QueryCapitalFlow(form, state, sites));
    EXPECT_EQ(form.标签_行情站号.Caption(), Gbk(u8"当前行情站 ②"));
    EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"浦发银行"));
    EXPECT_EQ(form.标签_代码显示.Caption(), "(600000)");
    EXPECT_FALSE(form.标签_现价.Caption().empty());
    EXPECT_FALSE(form.标签_现涨幅.Caption().empty());
    simulator.ClearFaults();
  }
}

TEST_F(CapitalFlowOnSimulator, StripKeptWhenBothStationsFail) {
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  const std::vector<Text> strip = Strip();
  ASSERT_EQ(strip[0], Gbk(u8"当前行情站 ①"));
  ASSERT_TRUE(simulator.SetFault("quote1", "empty"));
  ASSERT_TRUE(simulator.SetFault("quote2", "empty"));
  TypeCode("000001");
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  // No message appears when both quote stations fail, and the flow result is still shown.
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Cell(0, 0), Gbk(u8"日   期"));
  std::vector<Text> expected = strip;
  expected[2] = "(000001)";  // written by the flow query itself
  EXPECT_EQ(Strip(), expected);
}

}  // namespace
}  // namespace zembrin

namespace zembrin {
namespace {

// A page far longer than the site sends costs what the longest real page costs: the grids and
// the chart stop at the rows the site can really send.
TEST_F(CapitalFlow, AFiftyThousandRowPageIsCappedAtTheLongestRealPage) {
  // Rows of one length, so that the whole page stays under the fetch's body cap.
  Text page = "<table>\n";
  for (int i = 1; i <= 50000; ++i) {
    page +=
        "<tr align=\"center\"><td>2026-10-01</td><td>1.5%</td><td>10.5</td><td>0.3%</td>"
        "<td>9</td><td>-1</td><td>1</td><td>1</td><td>1</td><td>1</td><td>1</td></tr>\n";
  }
  // Staying under kBodyCap means the cap seen below comes from the row limit, not from a cut body.
  ASSERT_LT(page.size(), kBodyCap);
  site.Serve(kHistory5, page + "</table>");
  QCoro::waitFor(QueryCapitalFlow(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  // rowMatches counts one more than the rows kept, as on real pages.
  EXPECT_EQ(state.flow.rowMatches, kMaxFlowRows + 1);
  EXPECT_EQ(CountOf(state.flow.rows), kMaxFlowRows);
  // The header and summary rows come on top of the kept rows.
  EXPECT_EQ(form.高级表格.RowCount(), kMaxFlowRows + 2);
  EXPECT_EQ(form.高级表格.CellText(kMaxFlowRows + 1, 0), Gbk(u8"数据总汇 "));
  EXPECT_EQ(form.高级表格_净流.ColumnCount(), kMaxFlowRows);
  EXPECT_EQ(state.trend.columns, kMaxFlowRows);
  const NumberArray values(50000, 1.0);
  // The chart caps its points separately, at kMaxChartPoints.
  EXPECT_EQ(CountOf(NetFlowChartOf(values, 0).points), kMaxChartPoints);
}

}  // namespace
}  // namespace zembrin

// The quote strip: station 1, and station 2 when station 1 gives no quote.
namespace zembrin {
namespace {

using classic_pages::Station1Answer;

// Red and sky blue as above.
constexpr Colour kSilver = 0xC0C0C0;

// Both paths are for 600000, with market 1 and the shag prefix.
const char* const kStation1Path = "/N_StockQuote.aspx?StockCode=600000&StockMarket=1";
const char* const kStation2Path = "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=shag600000";

// A station 2 page with the first `count` cells of a full page: cell 0 the name and code, 14
// the price, 15 the change in per cent, 18 the reference price.
Text Station2Page(int count) {
  // Cell 0 puts two spaces between the name and the code, cell 14 wraps its value in a font and
  // cell 15 in a link, cell 18 is bare, and every other cell holds filler text.
  Text page = "<table><tr>";
  for (int i = 0; i < count; ++i) {
    switch (i) {
      case 0:
        page += JoinTexts("<td class=\"name\">", Gbk(u8"浦发银行"), "  600000</td>");
        break;
      case 14:
        page += "<td><font color=\"red\">10.52</font></td>";
        break;
      case 15:
        page += "<td><a href=\"/zdf\">-0.47%</a></td>";
        break;
      case 18:
        page += "<td>10.39</td>";
        break;
      default:
        page += JoinTexts("<td>", Gbk(u8"名目"), "</td>");
    }
  }
  return page + "</tr></table>";
}

// What the quote strip shows.
struct Strip {
  Text station;
  Text name;
  Text code;
  Text price;
  Text change;
  Text percent;
  Text reference;  // the price label's tag
  Colour colour = 0;

  bool operator==(const Strip&) const = default;
};

// Lets gtest print a Strip in failure messages, with the GBK captions turned into UTF-8 and the
// colour in hex.
void PrintTo(const Strip& s, std::ostream* out) {
  *out << "{" << GbkToUtf8(s.station) << " | " << GbkToUtf8(s.name) << " | " << s.code << " | "
       << s.price << " | " << s.change << " | " << s.percent << " | " << s.reference << " | "
       << std::hex << s.colour << "}";
}

class QuoteStrip : public FormWithFixtureSite {
 protected:
  void SetUp() override {
    FormWithFixtureSite::SetUp();
    ResetStrip();
  }

  // Sets every strip label, the stored quote and the three colours to values no station sends, so
  // each test can tell what a query changed; Old() returns the same values.
  void ResetStrip() {
    form.标签_行情站号.SetCaption("old station");
    form.标签_股名显示.SetCaption("old name");
    form.标签_代码显示.SetCaption("(000000)");
    form.标签_现价.SetCaption("1.00");
    // QuoteValues holds the name, price, change, per cent and reference in that order, as Old()
    // mirrors.
    state.quote = QuoteValues{"old name", "1.00", "0.10", "old", "0.90"};
    form.标签_涨跌.SetCaption("0.10");
    form.标签_现涨幅.SetCaption("old");
    for (LabelControl* label : {&form.标签_现价, &form.标签_现涨幅, &form.标签_涨跌}) {
      label->SetTextColour(0x123456);
    }
    TypeCode("600000");
  }

  Strip Old() const {
    return {"old station", "old name", "(000000)", "1.00", "0.10", "old", "0.90", 0x123456};
  }

  // Checks on the way that the three labels share one colour, then returns the captions with the
  // stored reference.
  Strip Shown() const {
    const Colour colour = form.标签_现价.TextColour();
    EXPECT_EQ(form.标签_现涨幅.TextColour(), colour);
    EXPECT_EQ(form.标签_涨跌.TextColour(), colour);
    return {form.标签_行情站号.Caption(), form.标签_股名显示.Caption(),
            form.标签_代码显示.Caption(), form.标签_现价.Caption(),
            form.标签_涨跌.Caption(),     form.标签_现涨幅.Caption(),
            state.quote.reference,        colour};
  }
};

TEST_F(QuoteStrip, StationsAndTheirFallBack) {
  const Text one = Gbk(u8"当前行情站 ①");
  const Text two = Gbk(u8"当前行情站 ②");
  const Text name = Gbk(u8"浦发银行");
  // Station 1 writes neither the code caption nor the reference, so they keep (000000) and 0.90;
  // station 2 writes both.
  const Strip station1 = {one, name, "(000000)", "10.52", "0.13", "1.25%", "0.90", kRed};
  const Strip station2 = {two, name, "(600000)", "10.52", "0.13", "1.25%", "10.39", kRed};
  struct Case {
    const char* name;
    Text station1Answer;
    Text station2Page;
    Strip strip;
  };
  // Any field count other than 17, or no answer at all, hands over to station 2. When station 2
  // gives nothing either, the strip keeps every old value and colour.
  const Case cases[] = {
      {"station 1 answers", ReadFixture("quote_station1_600000.txt"), "", station1},
      {"station 1 falling",
       Station1Answer(17, "-0.47"),
       "",
       {one, name, "(000000)", "10.52", "0.13", "-0.47%", "0.90", kSkyBlue}},
      {"station 1 unchanged",
       Station1Answer(17, "0.00"),
       "",
       {one, name, "(000000)", "10.52", "0.13", "0.00%", "0.90", kSilver}},
      {"station 1 with 16 fields", Station1Answer(16), ReadFixture("quote_station2_600000.html"),
       station2},
      {"station 1 with 18 fields", Station1Answer(18), ReadFixture("quote_station2_600000.html"),
       station2},
      {"station 1 silent", "", ReadFixture("quote_station2_600000.html"), station2},
      {"both silent", "", "", Old()},
      {"station 2 without a cell", Station1Answer(16), "<html><body>busy</body></html>", Old()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStrip();
    site.Serve(kStation1Path, c.station1Answer);
    site.Serve(kStation2Path, c.station2Page);
    QCoro::waitFor(QueryQuote(form, state, sites, state.Start(QueryKind::kCapitalFlow)));
    EXPECT_EQ(Shown(), c.strip);
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

// Each extra cell adds one field: 15 cells bring the price, 16 the per cent, and 19 the reference
// 10.39. The change 10.52 - 10.39 = 0.13 appears only with the reference; below 19 cells the
// change stays 0.10.
TEST_F(QuoteStrip, Station2PageWithFewCellsChangesOnlyWhatItHas) {
  const Text two = Gbk(u8"当前行情站 ②");
  const Text name = Gbk(u8"浦发银行");
  struct Case {
    int cells;
    Strip strip;
  };
  // Without its per-cent cell the strip keeps the old per cent, which colours it red.
  const Case cases[] = {
      {1, {two, name, "(600000)", "1.00", "0.10", "old", "0.90", kRed}},
      {14, {two, name, "(600000)", "1.00", "0.10", "old", "0.90", kRed}},
      {15, {two, name, "(600000)", "10.52", "0.10", "old", "0.90", kRed}},
      {16, {two, name, "(600000)", "10.52", "0.10", "-0.47%", "0.90", kSkyBlue}},
      {18, {two, name, "(600000)", "10.52", "0.10", "-0.47%", "0.90", kSkyBlue}},
      {19, {two, name, "(600000)", "10.52", "0.13", "-0.47%", "10.39", kSkyBlue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells);
    ResetStrip();
    site.Serve(kStation2Path, Station2Page(c.cells));
    // Station 2 is queried alone, so no station 1 answer is involved.
    QCoro::waitFor(QueryQuoteStation2(form, state, sites, state.Start(QueryKind::kCapitalFlow)));
    EXPECT_EQ(Shown(), c.strip);
  }
}

TEST_F(QuoteStrip, AsksEachStationForTheCodesMarket) {
  struct Case {
    const char* codeBox;
    std::vector<std::string> requests;
  };
  // The market follows the code's first byte, as in QuotePaths.
  const Case cases[] = {
      {"600000",
       {"/N_StockQuote.aspx?StockCode=600000&StockMarket=1",
        "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=shag600000"}},
      {"000001",
       {"/N_StockQuote.aspx?StockCode=000001&StockMarket=2",
        "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag000001"}},
      {"300750",
       {"/N_StockQuote.aspx?StockCode=300750&StockMarket=2",
        "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag300750"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeBox);
    flow_test::FixtureSite silent;
    sites.quote1 = sites.quote2 = silent.HostPort();
    TypeCode(c.codeBox);
    QCoro::waitFor(QueryQuote(form, state, sites, state.Start(QueryKind::kCapitalFlow)));
    EXPECT_EQ(silent.Requests(), c.requests);
  }
}

TEST_F(QuoteStrip, LeadingSpaceTrimmedForStation1Only) {
  // QuoteStation1Path keeps a leading space and picks market 2 from it, so a request matching
  // kStation1Path shows that the query trims the code before asking station 1.
  TypeCode(" 600000");
  QCoro::waitFor(QueryQuote(form, state, sites, state.Start(QueryKind::kCapitalFlow)));
  const auto requests = site.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front(), kStation1Path);
}

TEST_F(QuoteStrip, ColoursFollowThePerCent) {
  struct Case {
    const char* percent;
    Colour colour;
  };
  // Only a leading '-' gives sky blue and only exactly "0.00%" gives silver; "0.00" without its
  // sign, an empty text and "1-2" all give red.
  const Case cases[] = {
      {"1.25%", kRed},      {"-1.25%", kSkyBlue}, {"0.00%", kSilver}, {"0.00", kRed},
      {"-0.00%", kSkyBlue}, {"", kRed},           {"1-2", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    state.quote.percent = c.percent;
    // ShowQuote writes the per cent as given and colours the three labels from it.
    ShowQuote(form, state.quote);
    EXPECT_EQ(form.标签_现涨幅.Caption(), c.percent);
    EXPECT_EQ(form.标签_现价.TextColour(), c.colour);
    EXPECT_EQ(form.标签_现涨幅.TextColour(), c.colour);
    EXPECT_EQ(form.标签_涨跌.TextColour(), c.colour);
  }
}

}  // namespace
}  // namespace zembrin
