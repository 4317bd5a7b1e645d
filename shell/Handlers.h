// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers of the main window's events. Each runs on the user-interface thread and may run
// nested inside a query that waits for a page, so each reads the controls and the account
// switches it needs anew.
#pragma once

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/EntryPoints.h"

namespace zembrin {

void OnMainWindowCreated(MainForm& form, const EntryPoints& entries);
void OnMainWindowClosing(MainForm& form, const EntryPoints& entries);
void OnQueryClicked(MainForm& form, QueryState& state, const EntryPoints& entries);
void OnCodeKeyDown(MainForm& form, QueryState& state, const EntryPoints& entries, int keyCode);
void OnTabPageChanged(MainForm& form, const EntryPoints& entries);
void OnHistoryModeClicked(MainForm& form);
void OnRealtimeModeClicked(MainForm& form);
void OnGridMouseMove(GridControl& grid);
void OnRefreshLabelPressed(MainForm& form, const EntryPoints& entries);
void OnNoticeTick(MainForm& form);
void OnSimulateClicked(MainForm& form, QueryState& state, const EntryPoints& entries);

void ShowTradingPage(MainForm& form);
void HideTradingPage(MainForm& form);

// The tab page of the simulated trading account.
inline constexpr int kTradingPage = 6;

}  // namespace zembrin
