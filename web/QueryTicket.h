// SPDX-License-Identifier: GPL-3.0-or-later
// Each kind of query counts its runs. A query takes a ticket when it starts and, after every
// fetch, goes on only while no newer query of its kind has started: the user may start one while
// an older one still waits for its page, and the older answer must not overwrite what the user
// asked for last. Starting a query also asks the older one of its kind to stop, so that its
// transfer ends at once and the host it waits for is free for the newer one.
//
// Plain values over the fetch's options, so that the page queries and the bulletin's loads take
// tickets from the same counter without knowing each other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stop_token>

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

class QueryTickets {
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
