// SPDX-License-Identifier: GPL-3.0-or-later
// The page queries of the entry table, each asking the source chosen when it starts.
#pragma once

#include <functional>
#include <memory>

#include "queries/QueryState.h"
#include "shell/EntryPoints.h"
#include "sources/MarketSource.h"
#include "views/PageViews.h"

namespace zembrin {

// The source a query asks, read once as it starts: a switch takes effect with the next query
// and never in the middle of one.
using ChosenSource = std::function<MarketSource&()>;

// Binds the flow, sector, clinic, holder and retail-trend queries and the net-flow chart (which
// runs the query handler through `entries` when nothing is charted yet). `entries`, `form` and
// `state` outlive every call through the table.
void BindPageEntries(EntryPoints& entries, MainForm& form, std::shared_ptr<PageViews> views,
                     QueryState& state, ChosenSource chosen);

}  // namespace zembrin
