// SPDX-License-Identifier: GPL-3.0-or-later
// The query tickets: only the newest of a kind is current, and an older one is told to stop.
#include <gtest/gtest.h>

#include "web/QueryTicket.h"

namespace zembrin {
namespace {

TEST(QueryTickets, OnlyTheNewestOfAKindIsCurrent) {
  QueryState state;
  const QueryTicket first = state.Start(QueryKind::kCapitalFlow);
  const QueryTicket board = state.Start(QueryKind::kAccountBoard);
  EXPECT_TRUE(state.IsNewest(first));
  const QueryTicket second = state.Start(QueryKind::kCapitalFlow);
  EXPECT_FALSE(state.IsNewest(first));
  EXPECT_TRUE(state.IsNewest(second));
  EXPECT_TRUE(state.IsNewest(board)) << "another kind is not superseded";
}

}  // namespace
}  // namespace zembrin
