// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RealEntryPoints.h"

#include <memory>

#include "bulletin/AccountBoard.h"
#include "bulletin/UpdateCheck.h"
#include "drawing/CurveHover.h"
#include "drawing/CurvePainter.h"
#include "shell/Handlers.h"
#include "shell/PageEntries.h"
#include "sources/ClassicSource.h"
#include "web/FetchPage.h"

namespace zembrin {

void BindRealEntryPoints(EntryPoints& entries, MainForm& form, QueryState& state,
                         const SiteSettings& sites) {
  // These raw pointers are copied into the lambdas, so the objects they point to must outlive
  // every call through the table.
  MainForm* f = &form;
  QueryState* q = &state;
  const SiteSettings* s = &sites;
  // Both are shared among the lambdas, so each lives as long as any entry that holds it.
  const auto views = std::make_shared<PageViews>(form);
  const auto classic = std::make_shared<ClassicSource>(sites);
  // Every page entry gets the same classic source back, built once from sites.
  BindPageEntries(entries, form, views, state, [classic]() -> MarketSource& { return *classic; });
  entries.SetupFlowGrids = [views] { views->flow.SetupGrids(); };
  entries.LoadAccountBoard = [f, q, s] { return LoadAccountBoard(*f, *q, q->account, *s); };
  entries.CheckForUpdate = [f, q, s] { return CheckForUpdate(*f, *q, *s); };
  // StartGraphics and StopGraphics form a pair around the curve state that the painters draw with.
  entries.StartGraphics = [] { InitCurveState(); };
  entries.StopGraphics = [] { FreeCurveState(); };
  // The account grid and the net-flow grid each get a curve painter and hover values on their
  // viewports.
  entries.AttachCurvePainters = [f] {
    Attach(f->高级表格_帐号.Viewport());
    Attach(f->高级表格_净流.Viewport());
    AttachHoverValues(f->高级表格_帐号.Viewport());
    AttachHoverValues(f->高级表格_净流.Viewport());
  };
  entries.AbandonFetches = [] { AbandonAllFetches(); };
}

}  // namespace zembrin
