// The event table of the main window: which handler each event runs.
#pragma once

#include "components/MainForm.h"
#include "shell/EntryPoints.h"

namespace zembrin {

// `entries` must outlive the form's events (the program keeps both until it exits).
void ConnectHandlers(MainForm& form, const EntryPoints& entries);

}  // namespace zembrin
