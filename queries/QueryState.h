// SPDX-License-Identifier: GPL-3.0-or-later
// What the queries found, kept as plain values that the window owns beside its controls: each
// query writes its own part and shows it, and reads another query's part from here, never from
// that query's controls. A second data source fills the same values.
//
// Each kind of query also counts its runs, and a query goes on only while its ticket is the
// newest of its kind: web/QueryTicket.h.
#pragma once

#include <array>

#include "pages/FlowTable.h"
#include "pages/SectorPage.h"
#include "queries/QueryFollowers.h"
#include "text/Text.h"
#include "views/AccountSwitches.h"
#include "views/FlowView.h"
#include "views/QuoteView.h"
#include "views/StatusLine.h"
#include "web/QueryTicket.h"

namespace zembrin {

class QueryState : public QueryTickets {
 public:
  FlowResult flow;
  QuoteValues quote;
  TrendLayout trend;
  // Row 0 of the clinic grid, value columns: the cost lines that the net-flow chart shows.
  std::array<Text, 2> clinicCosts;
  bool sectorRealTime = false;  // once the real-time board has been seen, for good
  SectorTable sectors;          // the sector grid's rows as last shown, with their board codes
  AccountSwitches account;
  StatusLine status;
  QueryFollowers followers;  // told the code of each query the query button starts
};

}  // namespace zembrin
