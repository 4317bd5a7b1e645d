// SPDX-License-Identifier: GPL-3.0-or-later
// The event table: real key presses, clicks and timer ticks on the offscreen window reach the
// handlers they are designed to run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>

#include "components/DesignTabWidget.h"
#include "shell/EventBinding.h"
#include "shell/Handlers.h"
#include "tests/support/RecordingActions.h"
#include "tests/support/RecordingDialogs.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using testing::Calls;

// Connects a MainForm to the real event table with ConnectHandlers, using recording actions, so
// each test reads which actions a real event ran, by name and in order.
class EventTableTest : public ::testing::Test {
 protected:
  EventTableTest() {
    // Dialogs go to the recorder; the destructor sets them back to null before the members are
    // destroyed.
    form.SetDialogs(&dialogs);
    ConnectHandlers(form, state, recorded);
    state.account.boardPending = false;  // board loaded: only the queries are recorded
  }
  ~EventTableTest() override { form.SetDialogs(nullptr); }

  // The page control's widget is a DesignTabWidget, and its tab bar is what a user clicks, so
  // tests click it to change pages as a user would.
  QTabBar* TabBar() const {
    return qobject_cast<DesignTabWidget*>(form.高级选择夹1.Widget())->TabBar();
  }
  // Tests that need focus, clicks on visible widgets or a close call this first, so that the
  // window is shown, active and exposed.
  void ShowWindow() {
    form.Show();
    QApplication::setActiveWindow(form.窗口.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.窗口.Widget()));
  }

  QueryState state;
  MainForm form;
  testing::RecordingDialogs dialogs;
  testing::RecordingActions recorded;
};

TEST_F(EventTableTest, EnterInTheCodeBoxEqualsTheQueryButton) {
  form.高级选择夹1.SetCurrentPage(3);
  QTest::mouseClick(form.按钮_查询.Widget(), Qt::LeftButton);
  const Calls byButton = recorded.calls;
  // On page 3 the button runs the capital flow query and then the holder detail query.
  ASSERT_EQ(byButton, (Calls{"QueryCapitalFlow", "QueryHolderDetail"}));
  // Return and Enter in the code box must each give exactly the button's list.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    recorded.calls.clear();
    QTest::keyClick(form.编辑框_股票代码.Widget(), key);
    EXPECT_EQ(recorded.calls, byButton);
  }
}

// Typing, Escape and Tab stay with the code box: no action runs and the typed code remains.
TEST_F(EventTableTest, OtherKeysAreLeftToTheCodeBox) {
  QTest::keyClicks(form.编辑框_股票代码.Widget(), QStringLiteral("600000"));
  QTest::keyClick(form.编辑框_股票代码.Widget(), Qt::Key_Escape);
  QTest::keyClick(form.编辑框_股票代码.Widget(), Qt::Key_Tab);
  EXPECT_TRUE(recorded.calls.empty());
  EXPECT_EQ(form.编辑框_股票代码.Content(), "600000");
}

TEST_F(EventTableTest, AUsersPageChangeRunsThatPagesQuery) {
  ShowWindow();
  QTabBar* tabs = TabBar();
  // The centre of tabRect lies inside that tab, so the click lands on page 2's tab.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  EXPECT_EQ(form.高级选择夹1.CurrentPage(), 2);
  EXPECT_EQ(recorded.calls, (Calls{"QueryStockClinic"}));
  recorded.calls.clear();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  // Going to page 0 runs nothing.
  EXPECT_TRUE(recorded.calls.empty());
}

TEST_F(EventTableTest, ABoardChoiceKeepsItAndRanksTheSectorsAgain) {
  for (ComboControl* combo : {&form.组合框_板块类别, &form.组合框_板块周期}) {
    auto* box = qobject_cast<QComboBox*>(combo->Widget());
    ASSERT_NE(box, nullptr);
    recorded.calls.clear();
    // The item makes index 0 exist for the emitted activation.
    box->addItem(QStringLiteral("x"));
    Q_EMIT box->activated(0);  // what a pick from the list sends
    EXPECT_EQ(recorded.calls, (Calls{"KeepBoardChoice", "QuerySectorFlow"}));
  }
  // Filling or selecting by the program is no choice of the user's.
  recorded.calls.clear();
  form.组合框_板块类别.SetCurrentSelection(0);
  EXPECT_TRUE(recorded.calls.empty());
}

// The real-time button disables the day-range box, and the history button enables it again.
TEST_F(EventTableTest, TheModeButtonsSwitchTheDayRange) {
  ShowWindow();
  QTest::mouseClick(form.单选框_实时.Widget(), Qt::LeftButton);
  EXPECT_TRUE(form.单选框_实时.Selected());
  EXPECT_TRUE(form.组合框1.Disabled());
  QTest::mouseClick(form.单选框_历史.Widget(), Qt::LeftButton);
  EXPECT_FALSE(form.组合框1.Disabled());
}

// Right presses on both labels run nothing; left presses run each label's action in press order.
TEST_F(EventTableTest, TheLabelsAnswerTheLeftButtonOnly) {
  QTest::mousePress(form.标签_刷新信息.Widget(), Qt::RightButton);
  QTest::mousePress(form.标签_软件更新.Widget(), Qt::RightButton);
  EXPECT_TRUE(recorded.calls.empty());
  QTest::mousePress(form.标签_刷新信息.Widget(), Qt::LeftButton);
  QTest::mousePress(form.标签_软件更新.Widget(), Qt::LeftButton);
  EXPECT_EQ(recorded.calls, (Calls{"LoadAccountBoard", "CheckForUpdate"}));
}

// The simulate button unhides the trading page in the control and on the tab bar, and moves the
// scrolling notice frame to a left of 454.
TEST_F(EventTableTest, TheSimulateButtonShowsTheTradingPage) {
  ShowWindow();
  QTest::mouseClick(form.图形按钮_模拟.Widget(), Qt::LeftButton);
  EXPECT_FALSE(form.高级选择夹1.PageHidden(kTradingPage));
  EXPECT_TRUE(TabBar()->isTabVisible(kTradingPage));
  EXPECT_EQ(form.外形框_滚动通告.Left(), 454);
  EXPECT_TRUE(recorded.calls.empty()) << "a page change made by the program runs no query";
}

TEST_F(EventTableTest, TheTimerScrollsTheNotice) {
  const int left = form.简单超文本框_通告.Left();
  // The notice's timer keeps moving it left; the wait allows up to 5000 ms for its left edge to
  // drop below the start.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.简单超文本框_通告.Left() < left; }, 5000));
}

TEST_F(EventTableTest, MovingTheMouseOverAFlowGridGivesItTheFocus) {
  ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.窗口.Widget()));
  for (GridControl* grid : {&form.高级表格, &form.高级表格_板块}) {
    // Focus goes to the code box first, so that the grid's gain of focus can be seen.
    form.编辑框_股票代码.GiveFocus();
    ASSERT_FALSE(grid->Widget()->hasFocus());
    // The sector grid is on page 1, so that page is opened before the move.
    if (grid == &form.高级表格_板块) form.高级选择夹1.SetCurrentPage(1);
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), QPointF(30, 30), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The move is sent to the grid's viewport, where its contents receive mouse events.
    QApplication::sendEvent(grid->Viewport(), &move);
    EXPECT_TRUE(grid->Widget()->hasFocus());
  }
}

// Closing the window marks the form closed and runs AbandonFetches, then StopGraphics.
TEST_F(EventTableTest, ClosingTheWindowEndsTheFetchesAndStopsTheDrawing) {
  ShowWindow();
  form.窗口.Widget()->close();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(recorded.calls, (Calls{"AbandonFetches", "StopGraphics"}));
}

}  // namespace
}  // namespace zembrin
