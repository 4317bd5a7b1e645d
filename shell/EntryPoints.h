// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's handlers reach beyond the window: the queries, the board loader, the update
// check and the drawing state, as one table handed to the shell. The program binds the real
// routines; tests bind recorders. An empty entry runs nothing. An entry that fetches is a
// coroutine: the caller may co_await it or let it run on by itself.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace zembrin {

using QueryEntry = std::function<QCoro::Task<>()>;

struct EntryPoints {
  QueryEntry QueryCapitalFlow;
  std::function<void()> SetupFlowGrids;
  QueryEntry QuerySectorFlow;
  QueryEntry QueryStockClinic;
  QueryEntry QueryHolderDetail;
  QueryEntry QueryRetailTrend;
  QueryEntry DrawNetFlowTrend;
  QueryEntry LoadAccountBoard;
  QueryEntry CheckForUpdate;
  std::function<void()> StartGraphics;
  std::function<void()> StopGraphics;
  std::function<void()> AttachCurvePainters;  // the curve painter onto the two chart grids
  std::function<void()> AbandonFetches;       // every waiting fetch ends at once, empty
  std::function<void()> ToggleSource;         // the classic sites <-> the live services
  std::function<void()> KeepBoardChoice;      // the sector page's boards and days, for next time
};

}  // namespace zembrin
