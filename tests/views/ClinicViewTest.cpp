// SPDX-License-Identifier: GPL-3.0-or-later
// The clinic view: where each cell of the clinic page is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/ClinicPage.h"
#include "tests/support/PagesFixtures.h"
#include "tests/support/WindowQueries.h"

namespace zembrin {
namespace {

using pages_test::ReadFixture;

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

}  // namespace
}  // namespace zembrin
