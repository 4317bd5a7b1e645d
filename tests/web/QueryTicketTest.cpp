// SPDX-License-Identifier: GPL-3.0-or-later
// The query tickets: only the newest of a kind is current, and an older one is told to stop.
#include <gtest/gtest.h>

#include "web/QueryTicket.h"

namespace zembrin {
namespace {

TEST(QueryTickets, OnlyTheNewestOfAKindIsCurrent) {
  QueryTickets tickets;
  const QueryTicket first = tickets.Start(QueryKind::kCapitalFlow);
  const QueryTicket board = tickets.Start(QueryKind::kAccountBoard);
  EXPECT_TRUE(tickets.IsNewest(first));
  const QueryTicket second = tickets.Start(QueryKind::kCapitalFlow);
  EXPECT_FALSE(tickets.IsNewest(first));
  EXPECT_TRUE(tickets.IsNewest(second));
  EXPECT_TRUE(tickets.IsNewest(board)) << "another kind is not superseded";
}

}  // namespace
}  // namespace zembrin
