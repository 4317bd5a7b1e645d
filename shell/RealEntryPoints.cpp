// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RealEntryPoints.h"

#include "bulletin/AccountBoard.h"
#include "bulletin/UpdateCheck.h"
#include "drawing/CurveHover.h"
#include "drawing/CurvePainter.h"
#include "queries/CapitalFlow.h"
#include "queries/FlowGrids.h"
#include "queries/HolderDetail.h"
#include "queries/NetFlowTrend.h"
#include "queries/RetailTrend.h"
#include "queries/SectorFlow.h"
#include "queries/StockClinic.h"
#include "shell/Handlers.h"
#include "web/FetchPage.h"

namespace zembrin {

void BindRealEntryPoints(EntryPoints& entries, MainForm& form, QueryState& state,
                         const SiteSettings& sites) {
  MainForm* f = &form;
  QueryState* q = &state;
  const SiteSettings* s = &sites;
  entries.QueryCapitalFlow = [f, q, s] { return QueryCapitalFlow(*f, *q, *s); };
  entries.SetupFlowGrids = [f] { SetupFlowGrids(*f); };
  entries.QuerySectorFlow = [f, q, s] { return QuerySectorFlow(*f, *q, *s); };
  entries.QueryStockClinic = [f, q, s] { return QueryStockClinic(*f, *q, *s); };
  entries.QueryHolderDetail = [f, q, s] { return QueryHolderDetail(*f, *q, *s); };
  entries.QueryRetailTrend = [f, q, s] { return QueryRetailTrend(*f, *q, *s); };
  const EntryPoints* table = &entries;
  entries.DrawNetFlowTrend = [f, q, table] {
    return DrawNetFlowTrend(*f, *q, [f, q, table] { return OnQueryClicked(*f, *q, *table); });
  };
  entries.LoadAccountBoard = [f, q, s] { return LoadAccountBoard(*f, *q, *s); };
  entries.CheckForUpdate = [f, q, s] { return CheckForUpdate(*f, *q, *s); };
  entries.StartGraphics = [] { InitCurveState(); };
  entries.StopGraphics = [] { FreeCurveState(); };
  entries.AttachCurvePainters = [f] {
    Attach(f->高级表格_帐号.Viewport());
    Attach(f->高级表格_净流.Viewport());
    AttachHoverValues(f->高级表格_帐号.Viewport());
    AttachHoverValues(f->高级表格_净流.Viewport());
  };
  entries.AbandonFetches = [] { AbandonAllFetches(); };
}

}  // namespace zembrin
