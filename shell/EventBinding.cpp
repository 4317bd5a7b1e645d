// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/EventBinding.h"

#include "shell/Handlers.h"

namespace zembrin {

void ConnectHandlers(MainForm& form, QueryState& state, const EntryPoints& entries) {
  FormEvents events;
  events.closing = [&form, &entries] { OnMainWindowClosing(form, entries); };
  events.noticeTick = [&form] { OnNoticeTick(form); };
  events.historyClicked = [&form] { OnHistoryModeClicked(form); };
  events.realtimeClicked = [&form] { OnRealtimeModeClicked(form); };
  events.codeKeyDown = [&form, &state, &entries](int keyCode) {
    OnCodeKeyDown(form, state, entries, keyCode);
  };
  events.queryClicked = [&form, &state, &entries] { OnQueryClicked(form, state, entries); };
  events.tabPageChanged = [&form, &entries] { OnTabPageChanged(form, entries); };
  events.gridMouseMove = [](GridControl& grid) { OnGridMouseMove(grid); };
  events.refreshPressed = [&form, &entries] { OnRefreshLabelPressed(form, entries); };
  events.updatePressed = [&entries] {
    if (entries.CheckForUpdate) entries.CheckForUpdate();
  };
  events.simulateClicked = [&form, &state, &entries] { OnSimulateClicked(form, state, entries); };
  events.sourcePressed = [&entries] {
    if (entries.ToggleSource) entries.ToggleSource();
  };
  events.boardChoiceChanged = [&entries] { OnBoardChoiceChanged(entries); };
  form.SetEvents(std::move(events));
}

}  // namespace zembrin
