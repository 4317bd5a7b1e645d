// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowPages.h"

#include "bulletin/AccountBoard.h"
#include "bulletin/UpdateCheck.h"
#include "drawing/CurveHover.h"
#include "drawing/CurvePainter.h"
#include "queries/CapitalFlow.h"
#include "queries/HolderDetail.h"
#include "queries/NetFlowTrend.h"
#include "queries/RetailTrend.h"
#include "queries/SectorFlow.h"
#include "queries/StockClinic.h"
#include "shell/Handlers.h"
#include "shell/SourceSwitch.h"
#include "sources/LiveFetch.h"
#include "web/FetchPage.h"

namespace zembrin {

WindowPages::WindowPages(MainForm& form, QueryState& state, SourceSwitch& source,
                         const SiteSettings& sites, LiveFetcher& fetcher, WindowStore* store)
    : form_(form),
      state_(state),
      source_(source),
      sites_(sites),
      fetcher_(fetcher),
      views_(form),
      classic_(sites),
      live_(fetcher, store) {
  source_.Serve(classic_, live_);
  // A live request still under way when the classic source was chosen must not put a live
  // pause on the classic status line.
  fetcher_.SetStatusSink([this](LiveMillis backOffLeft) {
    if (!source_.Live()) return;
    state_.status.backOffLeft = backOffLeft;
    views_.status.Show(state_.status);
  });
  fetcher_.SetRestSink([this](std::optional<long long> restedUntil) {
    if (!source_.Live()) return;
    state_.status.restedUntil = restedUntil;
    views_.status.Show(state_.status);
  });
}

WindowPages::~WindowPages() {
  fetcher_.SetStatusSink(nullptr);
  fetcher_.SetRestSink(nullptr);
}

void WindowPages::Bind(EntryPoints& entries) {
  const auto page = [this](QCoro::Task<> (*query)(PageViews&, QueryState&, MarketSource&)) {
    return [this, query] { return query(views_, state_, source_.Chosen()); };
  };
  entries.QueryCapitalFlow = page(&QueryCapitalFlow);
  entries.QuerySectorFlow = page(&QuerySectorFlow);
  entries.QueryStockClinic = page(&QueryStockClinic);
  entries.QueryHolderDetail = page(&QueryHolderDetail);
  entries.QueryRetailTrend = page(&QueryRetailTrend);
  entries.DrawNetFlowTrend = [this] { return Chart(); };
  entries.SetupFlowGrids = [this] { views_.flow.SetupGrids(); };
  entries.LoadAccountBoard = [this] {
    return LoadAccountBoard(views_.board, state_, state_.account, sites_);
  };
  entries.CheckForUpdate = [this] { return CheckForUpdate(form_, state_, sites_); };
  entries.StartGraphics = [] { InitCurveState(); };
  entries.StopGraphics = [] { FreeCurveState(); };
  entries.AttachCurvePainters = [this] {
    Attach(form_.高级表格_帐号.Viewport());
    Attach(form_.高级表格_净流.Viewport());
    AttachHoverValues(form_.高级表格_帐号.Viewport());
    AttachHoverValues(form_.高级表格_净流.Viewport());
  };
  entries.AbandonFetches = [this] {
    fetcher_.Abandon();
    AbandonAllFetches();
  };
}

QCoro::Task<> WindowPages::Chart() {
  if (DrawNetFlowTrend(views_, state_) != NetFlowChartDrawn::kNoFlow) co_return;
  co_await QueryCapitalFlow(views_, state_, source_.Chosen());
  if (views_.tabs.Current() == kChartPage) DrawNetFlowTrend(views_, state_);
}

}  // namespace zembrin
