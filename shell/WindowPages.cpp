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
  // Serving the sources in the constructor means Chosen() is valid for every query these pages
  // start.
  source_.Serve(classic_, live_);
  // A live request still under way when the classic source was chosen must not put a live
  // pause on the classic status line.
  fetcher_.SetStatusSink([this](LiveMillis backOffLeft) {
    if (!source_.Live()) return;
    // The value is kept in the shared status before the whole line is shown again, so later shows
    // keep it.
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
  // The fetcher outlives the pages, so clearing its sinks stops it calling into an object that is
  // gone.
  fetcher_.SetStatusSink(nullptr);
  fetcher_.SetRestSink(nullptr);
}

QCoro::Task<> WindowPages::QueryCapitalFlow() {
  return zembrin::QueryCapitalFlow(views_, state_, source_.Chosen());
}

void WindowPages::SetupFlowGrids() {
  views_.flow.SetupGrids();
}

QCoro::Task<> WindowPages::QuerySectorFlow() {
  return zembrin::QuerySectorFlow(views_, state_, source_.Chosen());
}

QCoro::Task<> WindowPages::QueryStockClinic() {
  return zembrin::QueryStockClinic(views_, state_, source_.Chosen());
}

QCoro::Task<> WindowPages::QueryHolderDetail() {
  return zembrin::QueryHolderDetail(views_, state_, source_.Chosen());
}

QCoro::Task<> WindowPages::QueryRetailTrend() {
  return zembrin::QueryRetailTrend(views_, state_, source_.Chosen());
}

QCoro::Task<> WindowPages::DrawNetFlowTrend() {
  // Only kNoFlow leads on to the query; any other result means the chart was handled and nothing
  // more is done.
  if (zembrin::DrawNetFlowTrend(views_, state_) != NetFlowChartDrawn::kNoFlow) co_return;
  co_await zembrin::QueryCapitalFlow(views_, state_, source_.Chosen());
  // After the wait the user may have left the chart page, so it is drawn only if that page is
  // still shown.
  if (views_.tabs.Current() == kChartPage) zembrin::DrawNetFlowTrend(views_, state_);
}

QCoro::Task<> WindowPages::LoadAccountBoard() {
  return zembrin::LoadAccountBoard(views_.board, state_, state_.account, sites_);
}

QCoro::Task<> WindowPages::CheckForUpdate() {
  return zembrin::CheckForUpdate(form_, state_, sites_);
}

void WindowPages::StartGraphics() {
  InitCurveState();
}

void WindowPages::StopGraphics() {
  FreeCurveState();
}

void WindowPages::AttachCurvePainters() {
  // Both grids get the painter and the hover values, each on its viewport.
  Attach(form_.高级表格_帐号.Viewport());
  Attach(form_.高级表格_净流.Viewport());
  AttachHoverValues(form_.高级表格_帐号.Viewport());
  AttachHoverValues(form_.高级表格_净流.Viewport());
}

void WindowPages::AbandonFetches() {
  // The live fetcher is abandoned first, then every other waiting fetch.
  fetcher_.Abandon();
  AbandonAllFetches();
}

void WindowPages::ToggleSource() {
  source_.Toggle(form_, state_.status);
}

}  // namespace zembrin
