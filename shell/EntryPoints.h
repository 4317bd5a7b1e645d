// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's handlers reach beyond the window: the queries, the board loader, the update
// check and the drawing state, as one table handed to the shell. The program binds the real
// routines; tests bind recorders. An empty entry runs nothing.
#pragma once

#include <functional>

namespace zembrin {

struct EntryPoints {
  std::function<void()> QueryCapitalFlow;
  std::function<void()> SetupFlowGrids;
  std::function<void()> QuerySectorFlow;
  std::function<void()> QueryStockClinic;
  std::function<void()> QueryHolderDetail;
  std::function<void()> QueryRetailTrend;
  std::function<void()> DrawNetFlowTrend;
  std::function<void()> LoadAccountBoard;
  std::function<void()> CheckForUpdate;
  std::function<void()> StartGraphics;
  std::function<void()> StopGraphics;
  std::function<void()> AttachCurvePainters;  // the curve painter onto the two chart grids
  std::function<void()> AbandonFetches;       // every waiting fetch ends at once, empty
  std::function<void()> ToggleSource;         // the classic sites <-> the live services
};

}  // namespace zembrin
