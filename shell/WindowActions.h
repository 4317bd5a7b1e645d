// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's handlers reach beyond the form: the queries, the board loader, the update
// check, the drawing state, the end of every fetch, the source and the board choice. The window
// implements it over the views and sources it owns; tests implement it with recorders. A member
// that fetches is a coroutine: the caller may co_await it or let it run on by itself.
#pragma once

#include <qcoro/qcorotask.h>

namespace zembrin {

class WindowActions {
 public:
  virtual ~WindowActions() = default;

  virtual QCoro::Task<> QueryCapitalFlow() = 0;
  virtual void SetupFlowGrids() = 0;
  virtual QCoro::Task<> QuerySectorFlow() = 0;
  virtual QCoro::Task<> QueryStockClinic() = 0;
  virtual QCoro::Task<> QueryHolderDetail() = 0;
  virtual QCoro::Task<> QueryRetailTrend() = 0;
  virtual QCoro::Task<> DrawNetFlowTrend() = 0;
  virtual QCoro::Task<> LoadAccountBoard() = 0;
  virtual QCoro::Task<> CheckForUpdate() = 0;
  virtual void StartGraphics() = 0;
  virtual void StopGraphics() = 0;
  virtual void AttachCurvePainters() = 0;  // the curve painter onto the two chart grids
  virtual void AbandonFetches() = 0;       // every waiting fetch ends at once, empty
  virtual void ToggleSource() = 0;         // the classic sites <-> the live services
  virtual void KeepBoardChoice() = 0;      // the sector page's boards and days, for next time
};

}  // namespace zembrin
