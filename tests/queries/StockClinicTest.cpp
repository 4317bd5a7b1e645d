// SPDX-License-Identifier: GPL-3.0-or-later
// The stock clinic: the cells of the clinic page and where each one is shown.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

#include "pages/ClinicPage.h"
#include "queries/StockClinic.h"
#include "tests/queries/FlowFixtures.h"
#include "tests/queries/PagesFixtures.h"
#include "tests/support/FormFixture.h"
#include "tests/support/WindowQueries.h"

namespace zembrin {
namespace {

using pages_test::ReadFixture;

constexpr Colour kLightYellow = 0x50FFFF;

// A page of `count` cells "<td>m<k></td>", k counting from 1.
Text ClinicPage(int count) {
  Text page = "<html><table><tr><td class=\"title\">x</td></tr>";
  for (int k = 1; k <= count; ++k) {
    page += "<tr><td>m" + std::to_string(k) + "</td></tr>\n";
  }
  return page + "</table></html>";
}

Text Match(int k) {
  // Appended rather than "literal" + std::to_string(...): GCC 12 at -O3 warns falsely (-Wrestrict,
  // GCC bug 105651) on the insert at the front that operator+ makes of it.
  return std::string("m").append(std::to_string(k));
}

TEST(ClinicPage, CellsAreTakenOneByOneWithTheirMarkup) {
  const TextArray texts = ClinicCellTexts(ReadFixture("clinic_600000.html"));
  ASSERT_EQ(CountOf(texts), 15);
  EXPECT_EQ(texts[0], Gbk(u8"最新主力成本 10.25 元，股价在成本之上"));
  EXPECT_EQ(texts[2], Gbk(u8"<font color=\"red\">今日放量异动</font>"));
  EXPECT_EQ(texts[4], Gbk(u8"以上为技术面"));
  EXPECT_EQ(texts[14], Gbk(u8"震荡"));
  EXPECT_EQ(ClinicCellTexts("<td>a</td><td>b</td>"), (TextArray{"a", "b"}));
}

class ClinicGrid : public pages_test::OffscreenForm {
 protected:
  GridControl& grid = form.高级表格_个股门诊;

  // Every value cell holds "old".
  void FillWithOldValues() {
    ClinicTable old;
    old.found = true;
    for (auto& cells : old.cells) cells = {Text("old"), Text("old")};
    std::array<Text, 2> costs;
    ClinicView(form).Show(old, {}, costs);
  }
};

TEST_F(ClinicGrid, FifteenCellsFillEveryValueButTheFifth) {
  ShowClinicCells(form, state, ClinicCellTexts(ReadFixture("clinic_600000.html")));
  EXPECT_EQ(OnlyMessage(), "");
  const char8_t* expected[7][2] = {
      {u8"最新主力成本 10.25 元，股价在成本之上", u8"成本支撑"},
      {u8"<font color=\"red\">今日放量异动</font>", u8"关注"},
      {u8"机构持仓 35.27%，较上期增加", u8"增仓"},
      {u8"变盘窗口 2026-12-18", u8"临近"},
      {u8"强于大盘 62%", u8"偏强"},
      {u8"中期上升通道", u8"向上"},
      {u8"支撑 9.80 压力 11.20", u8"震荡"},
  };
  for (int row = 0; row < 7; ++row) {
    for (int column = 1; column <= 2; ++column) {
      EXPECT_EQ(grid.CellText(row, column), Gbk(expected[row][column - 1]))
          << "cell " << row << "," << column;
    }
  }
}

struct ShortPageCase {
  const char* name;
  int matches;
  int filledCells;  // of the 14 value cells, in writing order
};

TEST_F(ClinicGrid, ShortPagesFillWhatTheyHave) {
  const ShortPageCase cases[] = {{"five", 5, 4},       {"six", 6, 5},       {"seven", 7, 6},
                                 {"fourteen", 14, 13}, {"fifteen", 15, 14}, {"twenty", 20, 14}};
  const int cells[14][3] = {{0, 1, 1},  {0, 2, 2},  {1, 1, 3},  {1, 2, 4},  {2, 1, 6},
                            {2, 2, 7},  {3, 1, 8},  {3, 2, 9},  {4, 1, 10}, {4, 2, 11},
                            {5, 1, 12}, {5, 2, 13}, {6, 1, 14}, {6, 2, 15}};
  for (const ShortPageCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillWithOldValues();
    ShowClinicCells(form, state, ClinicCellTexts(ClinicPage(c.matches)));
    EXPECT_TRUE(dialogs.messages.empty());
    for (int i = 0; i < 14; ++i) {
      const auto [row, column, match] = cells[i];
      EXPECT_EQ(grid.CellText(row, column), i < c.filledCells ? Match(match) : Text("old"))
          << "cell " << row << "," << column;
    }
  }
}

TEST_F(ClinicGrid, FewerThanFiveCellsNameTheStockAndKeepTheValues) {
  for (const int matches : {0, 1, 4}) {
    SCOPED_TRACE(matches);
    dialogs.messages.clear();
    FillWithOldValues();
    ShowClinicCells(form, state, ClinicCellTexts(ClinicPage(matches)));
    // Before any quote the name label shows its design caption.
    EXPECT_EQ(OnlyMessage(), Gbk(u8"暂无 [股票名称] 个股资讯,请稍后重试"));
    EXPECT_EQ(grid.CellText(0, 1), "old");
    EXPECT_EQ(grid.CellText(6, 2), "old");
  }
  dialogs.messages.clear();
  state.quote.name = Gbk(u8"浦发银行");  // as the quote of the capital-flow query left it
  ShowClinicCells(form, state, {});
  EXPECT_EQ(OnlyMessage(), Gbk(u8"暂无 [浦发银行] 个股资讯,请稍后重试"));
}

class ClinicQueryOnSite : public flow_test::FormWithFixtureSite {};

TEST_F(ClinicQueryOnSite, CodeIsTrimmedInTheAddress) {
  site.Serve("/quote/html/zj/600000.html", ReadFixture("clinic_600000.html"));
  TypeCode("  600000   ");
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  EXPECT_EQ(site.Requests(), std::vector<std::string>{"/quote/html/zj/600000.html"});
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(form.高级表格_个股门诊.CellText(6, 2), Gbk(u8"震荡"));
}

TEST_F(ClinicQueryOnSite, BadCodeFetchesNothing) {
  TypeCode("60000");
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  EXPECT_EQ(MessageTexts(), std::vector<Text>{Gbk(u8"输入的代码有误,请重新输入")});
  EXPECT_TRUE(site.Requests().empty());
}

class ClinicQuery : public zembrin::testing::FormWithSimulator {
 protected:
  GridControl& grid = form.高级表格_个股门诊;

  void ExpectLabelColumn() {
    const char8_t* labels[] = {u8"成本定位", u8"异动测度", u8"持仓比重", u8"时间之窗",
                               u8"强弱指标", u8"趋势动向", u8"支撑压力"};
    EXPECT_EQ(grid.RowCount(), 7);
    for (int row = 0; row < 7; ++row) {
      EXPECT_EQ(grid.CellText(row, 0), Gbk(labels[row])) << "row " << row;
      EXPECT_EQ(grid.CellTextColour(row, 0), kLightYellow) << "row " << row;
    }
    EXPECT_EQ(grid.ColumnWidth(0), 68);
    EXPECT_EQ(grid.ColumnWidth(1), 355);
    EXPECT_EQ(grid.ColumnWidth(2), 175);
  }
};

TEST_F(ClinicQuery, KnownStockFillsTheGrid) {
  TypeCode("  600000  ");
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  ExpectLabelColumn();
  for (int row = 0; row < 7; ++row) {
    EXPECT_NE(grid.CellText(row, 1), "") << "row " << row;
    EXPECT_NE(grid.CellText(row, 2), "") << "row " << row;
  }
}

TEST_F(ClinicQuery, BadCodeRewritesLabelsAndFetchesNothing) {
  for (const char* code : {"60000", "6000001", "", " 6 0 0 0 0 "}) {
    SCOPED_TRACE(code);
    dialogs.messages.clear();
    {
      // A label "junk" and a value "old" in row 0, shown through the grid's view.
      ClinicTable old;
      old.found = true;
      old.labels.emplace();
      (*old.labels)[0] = "junk";
      old.cells[0][0] = Text("old");
      std::array<Text, 2> costs;
      ClinicView(form).Show(old, {}, costs);
    }
    TypeCode(code);
    QCoro::waitFor(QueryStockClinic(form, state, sites));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text, Gbk(u8"输入的代码有误,请重新输入"));
    ExpectLabelColumn();
    EXPECT_EQ(grid.CellText(0, 1), "old");
  }
}

struct ClinicFaultCase {
  const char* name;
  const char* kind;  // empty: no fault
  const char* code;
};

TEST_F(ClinicQuery, PagesWithoutAnEvaluationKeepThePreviousStock) {
  const ClinicFaultCase cases[] = {
      {"empty body", "empty", "600000"},    {"connection reset", "reset", "600000"},
      {"no-data page", "nodata", "600000"}, {"one indicator", "single", "600000"},
      {"unknown code", "", "999999"},       {"six letters", "", "abcdef"}};
  TypeCode("600519");
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  ASSERT_TRUE(dialogs.messages.empty());
  const Text first = grid.CellText(0, 1);
  const Text last = grid.CellText(6, 2);
  for (const ClinicFaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    if (*c.kind != 0) {
      ASSERT_TRUE(simulator.SetFault("clinic", c.kind));
    }
    TypeCode(c.code);
    QCoro::waitFor(QueryStockClinic(form, state, sites));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text, Gbk(u8"暂无 [股票名称] 个股资讯,请稍后重试"));
    EXPECT_EQ(grid.CellText(0, 1), first);
    EXPECT_EQ(grid.CellText(6, 2), last);
    simulator.ClearFaults();
  }
}

TEST_F(ClinicQuery, FailedFetchKeepsThePreviousStock) {
  TypeCode("600000");
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  ASSERT_TRUE(dialogs.messages.empty());
  const Text kept = grid.CellText(6, 2);
  simulator.Stop();
  QCoro::waitFor(QueryStockClinic(form, state, sites));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.front().text, Gbk(u8"暂无 [股票名称] 个股资讯,请稍后重试"));
  EXPECT_EQ(grid.CellText(6, 2), kept);
}

}  // namespace
}  // namespace zembrin
