// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry table against the in-process simulator: a query typed by the user runs
// through the real queries, and the trend page's call back into the query handler ends.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "drawing/CurvePainter.h"
#include "shell/Handlers.h"
#include "shell/RealEntryPoints.h"
#include "tests/shell/PageQueries.h"
#include "tests/support/FormFixture.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Fixture that binds the real entry table to the form, the state and the sites, and then runs the
// window-creation handler on it, so each test starts as the program does.
class RealEntryPointsTest : public testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    BindRealEntryPoints(entries, form, state, sites);
    OnMainWindowCreated(form, entries);  // as the program does: history mode, 5 days
  }
  // Graphics are stopped on the entries before the base fixture tears the form down.
  void TearDown() override {
    entries.StopGraphics();
    FormWithSimulator::TearDown();
  }

  EntryPoints entries;
};

TEST_F(RealEntryPointsTest, TheWindowStartsWithTheFlowGridHeadersAndTheCurveOfOnePoint) {
  EXPECT_EQ(CurrentTrendCurve().points.size(), 1U);
  EXPECT_NE(form.高级表格.CellText(0, 1), "") << "the flow grid's titles before any query";
  entries.StopGraphics();
  // `StopGraphics` is called here directly. It runs again in `TearDown` once the curve is already
  // empty.
  EXPECT_TRUE(CurrentTrendCurve().points.empty()) << "closing the window empties the curve";
}

TEST_F(RealEntryPointsTest, AQueryFillsTheFlowGridAndTheQuoteAndLoadsTheBoard) {
  TypeCode("600000");
  // A query on a typed code fills the stock name, the flow grid, the notice from the account
  // board, and clears the board's pending flag.
  QCoro::waitFor(OnQueryClicked(form, state, entries));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"浦发银行"));
  EXPECT_NE(form.高级表格.CellText(1, 0), "");
  EXPECT_FALSE(state.account.boardPending);
  EXPECT_FALSE(form.简单超文本框_通告.Content().empty()) << "the board brought the notice";
}

TEST_F(RealEntryPointsTest, TheTrendPageRunsTheQueryWhenTheFlowGridIsEmptyAndEnds) {
  // The trend page is current while the flow grid is still empty, so the draw entry must run the
  // query itself. `waitFor` returning shows that this nested call back into the handler ends.
  form.高级选择夹1.SetCurrentPage(5);
  TypeCode("000001");
  QCoro::waitFor(entries.DrawNetFlowTrend());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"平安银行"));
  EXPECT_NE(form.高级表格.CellText(1, 0), "");
}

// One predicate for each tab page from 1 to 5, each reading a control that only that page's query
// fills. A predicate must be false before its page is chosen, so an earlier page's query cannot
// fill a later page's control.
constexpr testing::PageCase kPageCases[] = {
    {"SectorBoard", 1, [](const MainForm& f) { return f.高级表格_板块.CellText(1, 0) != ""; }},
    {"StockClinic", 2, [](const MainForm& f) { return f.高级表格_个股门诊.CellText(0, 1) != ""; }},
    {"HolderClasses", 3,
     [](const MainForm& f) { return FindText(f.标签_明细日期.Caption(), Gbk(u8"更新日期")) == 1; }},
    {"RetailTrend", 4, [](const MainForm& f) { return f.高级表格_帐号.CellText(0, 0) != ""; }},
    {"NetFlowTrend", 5,
     [](const MainForm& f) {
       return FindText(f.标签_净流趋势提示.Caption(), Gbk(u8"趋势分析线")) > 0;
     }},
};

TEST_F(RealEntryPointsTest, EveryPageQueryRunsWithoutAMessageForAKnownStock) {
  // One typed code serves all five pages. Each page's query runs only when its page is chosen.
  TypeCode("600519");
  testing::ExpectEachPageFills(form, entries, dialogs, kPageCases);
}

}  // namespace
}  // namespace zembrin
