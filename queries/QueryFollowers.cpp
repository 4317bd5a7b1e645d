// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/QueryFollowers.h"

#include <utility>
#include <vector>

namespace zembrin {

int QueryFollowers::Follow(Follower follower) {
  const int id = nextId_++;
  followers_.emplace(id, std::move(follower));
  return id;
}

void QueryFollowers::Unfollow(int id) {
  followers_.erase(id);
}

void QueryFollowers::Tell(const Text& code) {
  std::vector<int> ids;
  for (const auto& [id, follower] : followers_) ids.push_back(id);
  for (const int id : ids) {
    const auto found = followers_.find(id);
    if (found == followers_.end()) continue;
    // A copy: the follower may drop itself while it runs.
    const Follower follower = found->second;
    if (follower) follower(code);
  }
}

}  // namespace zembrin
