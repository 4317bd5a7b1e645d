// SPDX-License-Identifier: GPL-3.0-or-later
// What the queries found, kept as plain values that the window owns beside its controls: each
// query writes its own part and shows it, and reads another query's part from here, never from
// that query's controls. A second data source fills the same values.
//
// Each kind of query also counts its runs. A query takes a ticket when it starts and, after
// every fetch, goes on only while no newer query of its kind has started: the user may start
// one while an older one still waits for its page, and the older answer must not overwrite what
// the user asked for last. Starting a query also asks the older one of its kind to stop, so that
// its transfer ends at once and the host it waits for is free for the newer one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stop_token>

#include "pages/FlowTable.h"
#include "pages/SectorPage.h"
#include "text/Text.h"
#include "views/FlowView.h"
#include "views/QuoteView.h"
#include "views/StatusLine.h"
#include "web/FetchPage.h"

namespace zembrin {

enum class QueryKind {
  kCapitalFlow,  // the flow page with its quote
  kSectorFlow,
  kStockClinic,
  kHolderDetail,
  kRetailTrend,
  kAccountBoard,
  kUpdateCheck,
  kQueryAction,  // the query button or Enter: the flow query, the page's, the board in turn
};
inline constexpr std::size_t kQueryKinds = 8;

struct QueryTicket {
  QueryKind kind = QueryKind::kCapitalFlow;
  std::uint64_t generation = 0;
  std::stop_token stop;  // requested once a newer query of the kind starts
};

// The simulated trading account's switches, as the board and the handlers leave them.
struct AccountSwitches {
  bool open = true;           // the post says the account is open ("开")
  bool boardPending = true;   // the board has not been loaded by a query or the button yet
  bool tradingShown = false;  // the trading page is shown
};

class QueryState {
 public:
  // A query's ticket; every query taken before of the same kind is superseded from now on, and
  // told so through its ticket's stop token before this returns.
  QueryTicket Start(QueryKind kind) {
    const std::size_t index = Index(kind);
    stops_[index].request_stop();
    stops_[index] = std::stop_source();
    return {kind, ++generations_[index], stops_[index].get_token()};
  }
  // False once a newer query of the ticket's kind has started: its result is to be dropped.
  bool IsNewest(const QueryTicket& ticket) const {
    return generations_[Index(ticket.kind)] == ticket.generation;
  }

  FlowResult flow;
  QuoteValues quote;
  TrendLayout trend;
  // Row 0 of the clinic grid, value columns: the cost lines that the net-flow chart shows.
  std::array<Text, 2> clinicCosts;
  bool sectorRealTime = false;  // once the real-time board has been seen, for good
  SectorTable sectors;          // the sector grid's rows as last shown, with their board codes
  AccountSwitches account;
  StatusLine status;

 private:
  static std::size_t Index(QueryKind kind) { return static_cast<std::size_t>(kind); }
  std::array<std::uint64_t, kQueryKinds> generations_{};
  std::array<std::stop_source, kQueryKinds> stops_;
};

// The options of a query's fetch: its transfer ends as soon as a newer query of its kind starts,
// since its answer would be dropped anyway.
inline FetchOptions SupersededFetch(const QueryTicket& ticket) {
  FetchOptions options;
  options.stop = ticket.stop;
  return options;
}

}  // namespace zembrin
