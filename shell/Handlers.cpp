// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Handlers.h"

#include <array>

#include "components/Notice.h"
#include "text/Gbk.h"
#include "views/CodeEntry.h"
#include "views/FlowView.h"
#include "views/PageTabs.h"

namespace zembrin {
namespace {

// Pages 1 to 5 have a query of their own; 0 and the trading page have none.
QCoro::Task<> RunPageQuery(const TabControl& tabs, WindowActions& actions) {
  constexpr std::array<QCoro::Task<> (WindowActions::*)(), 5> kPageQueries = {
      &WindowActions::QuerySectorFlow, &WindowActions::QueryStockClinic,
      &WindowActions::QueryHolderDetail, &WindowActions::QueryRetailTrend,
      &WindowActions::DrawNetFlowTrend};
  // The user may change the page while a query waits for its answer: the current page is read
  // anew before each test.
  for (int page = 1; page <= static_cast<int>(kPageQueries.size()); ++page) {
    if (tabs.CurrentPage() == page) {
      co_await (actions.*kPageQueries[static_cast<size_t>(page - 1)])();
    }
  }
}

void ShowTradingClosedMessage(MainForm& form) {
  ShowNotice(form, Gbk(u8"交易信息目前暂时关闭,请过些时间再来!"));
}

void MarkBoardLoaded(QueryState& state) {
  state.account.boardPending = false;
}

void TellFollowers(const MainForm& form, QueryState& state) {
  const Text code = TrimSpaces(form.编辑框_股票代码.Content());
  if (code.size() == 6) state.followers.Tell(code);
}

}  // namespace

void OnMainWindowCreated(MainForm& form, WindowActions& actions) {
  FlowView(form).StartInHistory();
  PageTabs(form).Show(0);
  actions.StartGraphics();
  actions.AttachCurvePainters();
  actions.SetupFlowGrids();
}

void OnMainWindowClosing(MainForm& /*form*/, WindowActions& actions) {
  actions.AbandonFetches();
  actions.StopGraphics();
}

QCoro::Task<> OnQueryClicked(MainForm& form, QueryState& state, WindowActions& actions) {
  // A newer press takes over: this one runs nothing after the query it waits for, so that a
  // held Enter leaves one chain of queries behind, not one per press.
  const QueryTicket action = state.Start(QueryKind::kQueryAction);
  TellFollowers(form, state);
  co_await actions.QueryCapitalFlow();
  if (!state.IsNewest(action)) co_return;
  co_await RunPageQuery(form.高级选择夹1, actions);
  if (!state.IsNewest(action)) co_return;
  if (!state.account.tradingShown && state.account.boardPending) {
    co_await actions.LoadAccountBoard();
    MarkBoardLoaded(state);
  }
}

QCoro::Task<> OnCodeKeyDown(MainForm& form, QueryState& state, WindowActions& actions,
                            int keyCode) {
  if (keyCode == kEnterKeyCode) co_await OnQueryClicked(form, state, actions);
}

QCoro::Task<> OnTabPageChanged(MainForm& form, WindowActions& actions) {
  co_await RunPageQuery(form.高级选择夹1, actions);
}

QCoro::Task<> OnBoardChoiceChanged(WindowActions& actions) {
  actions.KeepBoardChoice();
  co_await actions.QuerySectorFlow();
}

void OnHistoryModeClicked(MainForm& form) {
  FlowView(form).EnableDayRanges(true);
}

void OnRealtimeModeClicked(MainForm& form) {
  FlowView(form).EnableDayRanges(false);
}

void OnGridMouseMove(GridControl& grid) {
  grid.GiveFocus();
}

QCoro::Task<> OnRefreshLabelPressed(MainForm& /*form*/, WindowActions& actions) {
  co_await actions.LoadAccountBoard();
}

void OnNoticeTick(MainForm& form) {
  BoardView(form).ScrollNotice();
}

void MakeCurrent(MainForm& form, QueryState& state, WindowActions& actions, const Text& code) {
  CodeEntry(form).Show(code);
  PageTabs(form).Show(0);
  OnQueryClicked(form, state, actions);
}

void ShowTradingPage(MainForm& form) {
  BoardView(form).ShowTradingPage();
}

void HideTradingPage(MainForm& form) {
  BoardView(form).HideTradingPage();
}

QCoro::Task<> OnSimulateClicked(MainForm& form, QueryState& state, WindowActions& actions) {
  AccountSwitches& account = state.account;
  if (account.open) {
    if (account.tradingShown) {
      HideTradingPage(form);
      account.tradingShown = false;
    } else {
      if (account.boardPending) {
        MarkBoardLoaded(state);
        co_await actions.LoadAccountBoard();
      }
      ShowTradingPage(form);
      account.tradingShown = true;
    }
  }
  // The board load above may have found the account closed.
  if (!account.open) {
    HideTradingPage(form);
    account.tradingShown = false;
    ShowTradingClosedMessage(form);
  }
}

}  // namespace zembrin
