// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers of the main window's events. Each runs on the user-interface thread; one that
// runs queries is a coroutine that goes on after each query's answer, while other handlers may
// have run meanwhile, so each reads the controls and the account switches it needs anew.
#pragma once

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/WindowActions.h"
#include "views/BoardView.h"

namespace zembrin {

void OnMainWindowCreated(MainForm& form, WindowActions& actions);
void OnMainWindowClosing(MainForm& form, WindowActions& actions);
QCoro::Task<> OnQueryClicked(MainForm& form, QueryState& state, WindowActions& actions);
QCoro::Task<> OnCodeKeyDown(MainForm& form, QueryState& state, WindowActions& actions, int keyCode);
QCoro::Task<> OnTabPageChanged(MainForm& form, WindowActions& actions);
// Another kind of board or period: kept, and the sector page asked again.
QCoro::Task<> OnBoardChoiceChanged(WindowActions& actions);
void OnHistoryModeClicked(MainForm& form);
void OnRealtimeModeClicked(MainForm& form);
void OnGridMouseMove(GridControl& grid);
QCoro::Task<> OnRefreshLabelPressed(MainForm& form, WindowActions& actions);
void OnNoticeTick(MainForm& form);
QCoro::Task<> OnSimulateClicked(MainForm& form, QueryState& state, WindowActions& actions);

// What a double-click or Enter on a row of any workspace grid does: `code` becomes the current
// stock, queried on the main window's first page as if it had been typed.
void MakeCurrent(MainForm& form, QueryState& state, WindowActions& actions, const Text& code);

void ShowTradingPage(MainForm& form);
void HideTradingPage(MainForm& form);

// The tab page of the net-flow chart (the trading account's is kTradingPage).
inline constexpr int kChartPage = 5;

}  // namespace zembrin
