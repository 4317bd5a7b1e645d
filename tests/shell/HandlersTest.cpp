// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers of the main window's events, called directly with recording actions.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "shell/Handlers.h"
#include "tests/support/RecordingActions.h"
#include "tests/support/RecordingDialogs.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using testing::Calls;

// Each test gets a new form, query state, recording dialogs and recording actions. The handlers
// see the recorder only through the WindowActions reference.
class HandlersTest : public ::testing::Test {
 protected:
  // The dialogs are detached in the destructor body, which runs before the members are destroyed.
  HandlersTest() { form.SetDialogs(&dialogs); }
  ~HandlersTest() override { form.SetDialogs(nullptr); }

  // kTradingPage is unhidden first, so that selecting it lands on it.
  void SelectPage(int page) {
    if (page == kTradingPage) form.高级选择夹1.SetPageHidden(kTradingPage, false);
    form.高级选择夹1.SetCurrentPage(page);
  }
  void ClearCalls() { recorded.calls.clear(); }

  MainForm form;
  QueryState state;
  testing::RecordingDialogs dialogs;
  testing::RecordingActions recorded;
  // Declared after recorded, so it binds to an object that is already constructed.
  WindowActions& actions = recorded;
};

TEST_F(HandlersTest, WindowCreatedSetsTheStartSelectionsAndStartsTheDrawing) {
  // Odd start values (selection 4, real-time mode, page 3) show that the handler sets each control
  // itself: selection 1, whose item value is 5, history mode and page 0.
  form.组合框1.SetCurrentSelection(4);
  form.单选框_实时.SetSelected(true);
  form.高级选择夹1.SetCurrentPage(3);
  OnMainWindowCreated(form, actions);
  EXPECT_EQ(form.组合框1.CurrentSelection(), 1);
  EXPECT_EQ(form.组合框1.ItemValue(form.组合框1.CurrentSelection()), 5);
  EXPECT_TRUE(form.单选框_历史.Selected());
  EXPECT_FALSE(form.单选框_实时.Selected());
  EXPECT_EQ(form.高级选择夹1.CurrentPage(), 0);
  // The order is checked too, not only the set of calls.
  EXPECT_EQ(recorded.calls, (Calls{"StartGraphics", "AttachCurvePainters", "SetupFlowGrids"}));
}

TEST_F(HandlersTest, WindowClosingEndsTheFetchesAndStopsTheDrawing) {
  OnMainWindowClosing(form, actions);
  EXPECT_EQ(recorded.calls, (Calls{"AbandonFetches", "StopGraphics"}));
}

struct PageRow {
  const char* name;
  int page;
  // Pages 0 and 6 have no query of their own.
  const char* pageQuery;  // nullptr: none
};

const PageRow kPages[] = {
    {"flow page", 0, nullptr},
    {"sector page", 1, "QuerySectorFlow"},
    {"clinic page", 2, "QueryStockClinic"},
    {"holder page", 3, "QueryHolderDetail"},
    {"retail page", 4, "QueryRetailTrend"},
    {"trend page", 5, "DrawNetFlowTrend"},
    {"trading page", 6, nullptr},
};

// The flow query always comes first. With the board already loaded, nothing else runs.
TEST_F(HandlersTest, AQueryRunsTheFlowQueryThenThePageQueryOnly) {
  for (const PageRow& row : kPages) {
    SCOPED_TRACE(row.name);
    SelectPage(row.page);
    state.account.boardPending = false;  // the board is loaded already
    ClearCalls();
    QCoro::waitFor(OnQueryClicked(form, state, actions));
    Calls expected{"QueryCapitalFlow"};
    if (row.pageQuery) expected.push_back(row.pageQuery);
    EXPECT_EQ(recorded.calls, expected);
  }
}

// Only the page's own query runs, and the fixture's default state still has the board pending
// afterwards.
TEST_F(HandlersTest, APageChangeRunsOnlyThatPagesQuery) {
  for (const PageRow& row : kPages) {
    SCOPED_TRACE(row.name);
    SelectPage(row.page);
    ClearCalls();
    QCoro::waitFor(OnTabPageChanged(form, actions));
    EXPECT_EQ(recorded.calls, row.pageQuery ? Calls{row.pageQuery} : Calls{});
  }
  EXPECT_TRUE(state.account.boardPending) << "a page change loads no board";
}

// The sector query runs even with no code typed.
TEST_F(HandlersTest, TheSectorPageRunsItsQueryWithAnEmptyCodeBox) {
  form.编辑框_股票代码.SetContent("");
  SelectPage(1);
  QCoro::waitFor(OnTabPageChanged(form, actions));
  EXPECT_EQ(recorded.calls, (Calls{"QuerySectorFlow"}));
}

// An effect changes the page while the named call runs. In the expected calls, a move to a later
// page also runs that page's query (1 to 4 adds QueryRetailTrend), while a move to an earlier page
// does not (3 to 2, 5 to 1).
TEST_F(HandlersTest, ThePageIsReadAnewBeforeEachTest) {
  struct Row {
    const char* name;
    int startPage;
    const char* changingEntry;
    int newPage;
    Calls expected;
  };
  const Row rows[] = {
      {"the flow query moves to page 3",
       0,
       "QueryCapitalFlow",
       3,
       {"QueryCapitalFlow", "QueryHolderDetail"}},
      {"the sector query moves on to page 4",
       1,
       "QuerySectorFlow",
       4,
       {"QueryCapitalFlow", "QuerySectorFlow", "QueryRetailTrend"}},
      {"the holder query moves back to page 2",
       3,
       "QueryHolderDetail",
       2,
       {"QueryCapitalFlow", "QueryHolderDetail"}},
      {"the trend chart moves to page 1",
       5,
       "DrawNetFlowTrend",
       1,
       {"QueryCapitalFlow", "DrawNetFlowTrend"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // New objects for each row, so one row's effect and calls cannot leak into the next.
    MainForm fresh;
    QueryState freshState;
    testing::RecordingActions record;
    freshState.account.boardPending = false;
    fresh.高级选择夹1.SetCurrentPage(row.startPage);
    // The effect fires when the recorder sees that call name, and it changes the page of fresh.
    record.effects[row.changingEntry] = [&] { fresh.高级选择夹1.SetCurrentPage(row.newPage); };
    QCoro::waitFor(OnQueryClicked(fresh, freshState, record));
    EXPECT_EQ(record.calls, row.expected);
  }
}

// boardPending starts true in a new QueryState. The load sees it still true and finds it cleared
// afterwards, and the second query does not load again.
TEST_F(HandlersTest, TheFirstQueryLoadsTheBoardOnceAndOnlyOnce) {
  bool pendingDuringLoad = false;
  recorded.effects["LoadAccountBoard"] = [&] { pendingDuringLoad = state.account.boardPending; };
  QCoro::waitFor(OnQueryClicked(form, state, actions));
  EXPECT_EQ(recorded.calls, (Calls{"QueryCapitalFlow", "LoadAccountBoard"}));
  EXPECT_TRUE(pendingDuringLoad) << "the switch changes after the load";
  EXPECT_FALSE(state.account.boardPending);
  EXPECT_FALSE(state.account.boardPending);
  ClearCalls();
  QCoro::waitFor(OnQueryClicked(form, state, actions));
  EXPECT_EQ(recorded.calls, (Calls{"QueryCapitalFlow"}));
}

// The first show of the trading page loads the board and clears the pending flag, so a later query
// has nothing to load.
TEST_F(HandlersTest, NoBoardLoadByAQueryAfterTheTradingPageWasOpened) {
  QCoro::waitFor(OnSimulateClicked(form, state, actions));
  ASSERT_EQ(recorded.calls, (Calls{"LoadAccountBoard"}));
  QCoro::waitFor(
      OnSimulateClicked(form, state, actions));  // hidden again: the simulate tag is back to off
  form.高级选择夹1.SetCurrentPage(0);
  ClearCalls();
  QCoro::waitFor(OnQueryClicked(form, state, actions));
  EXPECT_EQ(recorded.calls, (Calls{"QueryCapitalFlow"}));
}

TEST_F(HandlersTest, NoBoardLoadByAQueryWhileTheTradingPageIsShown) {
  // tradingShown alone stops the load here.
  state.account.tradingShown = true;  // the board still pending: only the page keeps it unloaded
  ClearCalls();
  form.高级选择夹1.SetCurrentPage(0);
  QCoro::waitFor(OnQueryClicked(form, state, actions));
  EXPECT_EQ(recorded.calls, (Calls{"QueryCapitalFlow"}));
}

// Enter (13) must give the same calls as a button click on a separate form that is also on page 2.
// None of the other listed key codes may call anything.
TEST_F(HandlersTest, EnterRunsTheQueryAndOtherKeysDoNothing) {
  SelectPage(2);
  QCoro::waitFor(OnCodeKeyDown(form, state, actions, 13));
  const Calls byEnter = recorded.calls;
  MainForm other;
  QueryState otherState;
  testing::RecordingActions byButton;
  other.高级选择夹1.SetCurrentPage(2);
  QCoro::waitFor(OnQueryClicked(other, otherState, byButton));
  EXPECT_EQ(byEnter, byButton.calls);
  ClearCalls();
  for (int key : {10, 27, 32, 65, 0x01000004})
    QCoro::waitFor(OnCodeKeyDown(form, state, actions, key));
  EXPECT_TRUE(recorded.calls.empty());
}

// Two real-time clicks leave 组合框1 disabled, so the button is no toggle. History mode enables it
// again.
TEST_F(HandlersTest, TheModeButtonsEnableAndDisableTheDayRange) {
  OnRealtimeModeClicked(form);
  EXPECT_TRUE(form.组合框1.Disabled());
  OnRealtimeModeClicked(form);
  EXPECT_TRUE(form.组合框1.Disabled());
  OnHistoryModeClicked(form);
  EXPECT_FALSE(form.组合框1.Disabled());
}

// Neither a loaded board nor a closed account stops the refresh label from loading.
TEST_F(HandlersTest, TheRefreshLabelLoadsTheBoardOnEveryPress) {
  state.account.boardPending = false;
  state.account.open = false;
  QCoro::waitFor(OnRefreshLabelPressed(form, actions));
  QCoro::waitFor(OnRefreshLabelPressed(form, actions));
  EXPECT_EQ(recorded.calls, (Calls{"LoadAccountBoard", "LoadAccountBoard"}));
}

TEST_F(HandlersTest, TheSimulateButtonTogglesThePageWithTheAccountOpen) {
  // Starts true, so only the effect can make it false, proving boardPending is cleared before
  // LoadAccountBoard runs.
  bool pendingDuringLoad = true;
  recorded.effects["LoadAccountBoard"] = [&] { pendingDuringLoad = state.account.boardPending; };
  QCoro::waitFor(OnSimulateClicked(form, state, actions));
  EXPECT_FALSE(form.高级选择夹1.PageHidden(kTradingPage));
  EXPECT_EQ(form.高级选择夹1.CurrentPage(), kTradingPage);
  EXPECT_EQ(form.外形框_滚动通告.Left(), 454);
  EXPECT_EQ(form.外形框_滚动通告.Width(), 138);
  EXPECT_TRUE(state.account.tradingShown);
  EXPECT_FALSE(pendingDuringLoad) << "here the switch changes before the load";
  EXPECT_FALSE(state.account.boardPending);

  // The second click hides the page and puts 外形框_滚动通告 back at 389 and 204, with no second load and
  // no message.
  QCoro::waitFor(OnSimulateClicked(form, state, actions));
  EXPECT_TRUE(form.高级选择夹1.PageHidden(kTradingPage));
  EXPECT_EQ(form.外形框_滚动通告.Left(), 389);
  EXPECT_EQ(form.外形框_滚动通告.Width(), 204);
  EXPECT_FALSE(state.account.tradingShown);
  EXPECT_EQ(recorded.calls, (Calls{"LoadAccountBoard"})) << "the board loads on the first show";
  EXPECT_TRUE(dialogs.messages.empty());

  // Showing the page again does not reload the board: still one call.
  QCoro::waitFor(OnSimulateClicked(form, state, actions));
  EXPECT_FALSE(form.高级选择夹1.PageHidden(kTradingPage));
  EXPECT_EQ(recorded.calls.size(), 1u);
}

// The text and title are compared as GBK bytes, with a single OK button.
void ExpectClosedTradingMessage(const testing::RecordedMessage& message) {
  EXPECT_EQ(message.text, Gbk(u8"交易信息目前暂时关闭,请过些时间再来!"));
  EXPECT_EQ(message.title, Gbk(u8"Kavelo提示"));
  EXPECT_EQ(message.buttons, MessageButtons::kOk);
}

TEST_F(HandlersTest, AClosedAccountKeepsThePageHiddenAndSaysSoOnEveryClick) {
  state.account.open = false;
  // One message per click: the count equals the click number each time.
  for (int click = 1; click <= 3; ++click) {
    SCOPED_TRACE(click);
    QCoro::waitFor(OnSimulateClicked(form, state, actions));
    EXPECT_TRUE(form.高级选择夹1.PageHidden(kTradingPage));
    EXPECT_EQ(form.外形框_滚动通告.Left(), 389);
    EXPECT_FALSE(state.account.tradingShown);
    ASSERT_EQ(dialogs.messages.size(), static_cast<size_t>(click));
    ExpectClosedTradingMessage(dialogs.messages.back());
  }
  EXPECT_TRUE(recorded.calls.empty());
}

TEST_F(HandlersTest, ABoardLoadThatFindsTheAccountClosedHidesThePageAgain) {
  // The load itself finds the account closed, so the handler hides the page again after loading
  // and says so once.
  recorded.effects["LoadAccountBoard"] = [&] { state.account.open = false; };
  QCoro::waitFor(OnSimulateClicked(form, state, actions));
  EXPECT_EQ(recorded.calls, (Calls{"LoadAccountBoard"}));
  EXPECT_TRUE(form.高级选择夹1.PageHidden(kTradingPage));
  EXPECT_EQ(form.外形框_滚动通告.Left(), 389);
  EXPECT_EQ(form.外形框_滚动通告.Width(), 204);
  EXPECT_FALSE(state.account.tradingShown);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  ExpectClosedTradingMessage(dialogs.messages[0]);
}

TEST_F(HandlersTest, AnAccountClosedWhileThePageIsShownHidesItOnTheNextClick) {
  QCoro::waitFor(OnSimulateClicked(form, state, actions));
  ASSERT_FALSE(form.高级选择夹1.PageHidden(kTradingPage));
  state.account.open = false;  // a refresh found it closed
  // The first, open click gave no message, so the single message counted here comes from this
  // click.
  QCoro::waitFor(OnSimulateClicked(form, state, actions));
  EXPECT_TRUE(form.高级选择夹1.PageHidden(kTradingPage));
  EXPECT_FALSE(state.account.tradingShown);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Each tick moves the notice left by 1. With left 0 and width 88, 87 ticks give -87; the 88th
// reaches -88, equal to -width, so the notice goes to the frame width (204, or 138 for the narrow
// frame), and tick 89 gives 203. From left 8 the jump comes at tick 96.
TEST_F(HandlersTest, TheNoticeScrollsLeftAndReentersFromTheRightEdge) {
  struct Row {
    const char* name;
    int left, width, frameWidth, ticks;
    int expectedLeft;
  };
  const Row rows[] = {
      {"one tick", 0, 88, 204, 1, -1},
      {"just before leaving", 0, 88, 204, 87, -87},
      {"the 88th tick jumps to the frame width", 0, 88, 204, 88, 204},
      {"and scrolls on from there", 0, 88, 204, 89, 203},
      {"a narrow frame", 0, 88, 138, 88, 138},
      {"from the design place", 8, 88, 204, 96, 204},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new form per row, so ticks from one row do not shift the next.
    MainForm fresh;
    fresh.简单超文本框_通告.SetLeft(row.left);
    fresh.简单超文本框_通告.SetWidth(row.width);
    fresh.外形框_滚动通告.SetWidth(row.frameWidth);
    for (int tick = 0; tick < row.ticks; ++tick) OnNoticeTick(fresh);
    EXPECT_EQ(fresh.简单超文本框_通告.Left(), row.expectedLeft);
  }
}

TEST_F(HandlersTest, TheNoticeTestIsAnEquality) {
  // Left already beyond -width (the width shrank meanwhile): no jump, as designed.
  form.简单超文本框_通告.SetLeft(-100);
  form.简单超文本框_通告.SetWidth(88);
  OnNoticeTick(form);
  // -100 becomes -101, which is not -88, so it just keeps moving.
  EXPECT_EQ(form.简单超文本框_通告.Left(), -101);
}

}  // namespace
}  // namespace zembrin
