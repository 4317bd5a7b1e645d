// SPDX-License-Identifier: GPL-3.0-or-later
// The entry table bound to the program's real queries, board loader and drawing state.
#pragma once

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/EntryPoints.h"
#include "web/SiteSettings.h"

namespace zembrin {

// The page queries ask the classic sites. `entries`, `form`, `state` and `sites` must outlive
// every call through the table: the net-flow chart calls the query handler back through
// `entries` itself.
void BindRealEntryPoints(EntryPoints& entries, MainForm& form, QueryState& state,
                         const SiteSettings& sites);

}  // namespace zembrin
