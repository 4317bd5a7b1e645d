// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 1: the capital flow of the market's sectors.
#pragma once

#include <qcoro/qcorotask.h>
#include "components/MainForm.h"

#include "queries/QueryState.h"
#include "queries/SectorPage.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Fetches the sector board of data site A and fills the sector grid; independent of the code.
// Superseded by the next sector query: after that one starts, this one writes nothing more.
QCoro::Task<> QuerySectorFlow(MainForm& form, QueryState& state, const SiteSettings& sites);

// Writes a parsed board into the sector grid (or reports why it cannot), then lays it out; the
// real-time board is remembered in `state.sectorRealTime`.
void ShowSectorFlow(MainForm& form, QueryState& state, const SectorPage& page);

// Headers, widths, alignment and colours of the sector grid, from what its cells hold now;
// column 2 is headed as the real-time board's once it has been seen.
void SetupSectorGrid(MainForm& form, bool realTimeSeen);

}  // namespace zembrin
