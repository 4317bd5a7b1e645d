// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/EventBinding.h"

#include "shell/Handlers.h"

namespace zembrin {

// The handlers capture form, state and actions by reference, hence the lifetime rule; the grid
// handler alone captures nothing, taking its grid from the event.
void ConnectHandlers(MainForm& form, QueryState& state, WindowActions& actions) {
  FormEvents events;
  events.closing = [&form, &actions] { OnMainWindowClosing(form, actions); };
  events.noticeTick = [&form] { OnNoticeTick(form); };
  events.historyClicked = [&form] { OnHistoryModeClicked(form); };
  events.realtimeClicked = [&form] { OnRealtimeModeClicked(form); };
  // The key code is passed through; OnCodeKeyDown runs a query only for the Enter key.
  events.codeKeyDown = [&form, &state, &actions](int keyCode) {
    OnCodeKeyDown(form, state, actions, keyCode);
  };
  events.queryClicked = [&form, &state, &actions] { OnQueryClicked(form, state, actions); };
  events.tabPageChanged = [&form, &actions] { OnTabPageChanged(form, actions); };
  events.gridMouseMove = [](GridControl& grid) { OnGridMouseMove(grid); };
  events.refreshPressed = [&form, &actions] { OnRefreshLabelPressed(form, actions); };
  // Update and source presses go straight to the actions, needing neither the form nor the query
  // state.
  events.updatePressed = [&actions] { actions.CheckForUpdate(); };
  events.simulateClicked = [&form, &state, &actions] { OnSimulateClicked(form, state, actions); };
  events.sourcePressed = [&actions] { actions.ToggleSource(); };
  events.boardChoiceChanged = [&actions] { OnBoardChoiceChanged(actions); };
  form.SetEvents(std::move(events));
}

}  // namespace zembrin
