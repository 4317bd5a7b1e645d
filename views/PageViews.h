// SPDX-License-Identifier: GPL-3.0-or-later
// The window's views, one per tab page, the quote strip and the status line, each owning the
// controls it writes. The queries reach the window only through these.
#pragma once

#include "components/MainForm.h"
#include "views/BoardView.h"
#include "views/ClinicView.h"
#include "views/CodeEntry.h"
#include "views/FlowView.h"
#include "views/HolderView.h"
#include "views/Messages.h"
#include "views/NetFlowChartView.h"
#include "views/PageTabs.h"
#include "views/QuoteView.h"
#include "views/RetailTrendView.h"
#include "views/SectorView.h"
#include "views/StatusLine.h"

namespace zembrin {

struct PageViews {
  explicit PageViews(MainForm& form)
      : messages(form),
        code(form),
        flow(form),
        quote(form),
        status(form),
        sector(form),
        clinic(form),
        holders(form),
        retailTrend(form),
        netFlowChart(form),
        board(form),
        tabs(form) {}

  Messages messages;
  CodeEntry code;
  FlowView flow;
  QuoteView quote;
  StatusView status;
  SectorView sector;
  ClinicView clinic;
  HolderView holders;
  RetailTrendView retailTrend;
  NetFlowChartView netFlowChart;
  BoardView board;
  PageTabs tabs;
};

}  // namespace zembrin
