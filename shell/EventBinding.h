// SPDX-License-Identifier: GPL-3.0-or-later
// The event table of the main window: which handler each event runs.
#pragma once

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/WindowActions.h"

namespace zembrin {

// `state` and `actions` must outlive the form's events (the program keeps them until it exits).
void ConnectHandlers(MainForm& form, QueryState& state, WindowActions& actions);

}  // namespace zembrin
