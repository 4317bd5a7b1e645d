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

void BindRealEntryPoints(EntryPoints& entries, MainForm& form, const SiteSettings& sites) {
  MainForm* f = &form;
  const SiteSettings* s = &sites;
  entries.QueryCapitalFlow = [f, s] { QueryCapitalFlow(*f, *s); };
  entries.SetupFlowGrids = [f] { SetupFlowGrids(*f); };
  entries.QuerySectorFlow = [f, s] { QuerySectorFlow(*f, *s); };
  entries.QueryStockClinic = [f, s] { QueryStockClinic(*f, *s); };
  entries.QueryHolderDetail = [f, s] { QueryHolderDetail(*f, *s); };
  entries.QueryRetailTrend = [f, s] { QueryRetailTrend(*f, *s); };
  const EntryPoints* table = &entries;
  entries.DrawNetFlowTrend = [f, s, table] {
    DrawNetFlowTrend(*f, *s, [f, table] { OnQueryClicked(*f, *table); });
  };
  entries.LoadAccountBoard = [f, s] { LoadAccountBoard(*f, *s); };
  entries.CheckForUpdate = [f, s] { CheckForUpdate(*f, *s); };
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
