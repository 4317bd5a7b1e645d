// SPDX-License-Identifier: GPL-3.0-or-later
// Whoever wants to know which stock the main window queries: told with the code of each query
// the query button starts, so that a workspace page can show the stock the main window shows.
#pragma once

#include <functional>
#include <map>

#include "text/Text.h"

namespace zembrin {

class QueryFollowers {
 public:
  using Follower = std::function<void(const Text& code)>;

  // A follower is dropped with Unfollow before what it calls goes.
  int Follow(Follower follower);
  void Unfollow(int id);
  // Every follower, in the order they came; one may drop itself or another while told.
  void Tell(const Text& code);

 private:
  std::map<int, Follower> followers_;
  int nextId_ = 0;
};

}  // namespace zembrin
