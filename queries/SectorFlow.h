// Tab page 1: the capital flow of the market's sectors.
#pragma once

#include "components/MainForm.h"
#include "queries/SectorPage.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Fetches the sector board of data site A and fills the sector grid; independent of the code.
void QuerySectorFlow(MainForm& form, const SiteSettings& sites);

// Writes a parsed board into the sector grid (or reports why it cannot), then lays it out.
void ShowSectorFlow(MainForm& form, const SectorPage& page);

// Headers, widths, alignment and colours of the sector grid, from what its cells hold now.
void SetupSectorGrid(MainForm& form);

}  // namespace zembrin
