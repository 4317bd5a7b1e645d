// SPDX-License-Identifier: GPL-3.0-or-later
// Where a page value came from: the service, or the store standing in for it. The status line
// shows an offline mark from this, so that old figures are never taken for today's.
#pragma once

#include <optional>

#include "text/Text.h"

namespace zembrin {

enum class StoreOrigin {
  kFetched,     // the source answered (possibly "no data"); what it sent is being saved
  kStored,      // the store was current, so nothing was asked
  kOffline,     // the service failed and the stored values stand in
  kLinkFailed,  // the service failed and nothing is stored
};

// The newest day stored values hold, and when they were fetched (unix seconds).
struct StoredMark {
  Text day;
  std::optional<long long> fetchedAt;
};

struct SourceNote {
  StoreOrigin origin = StoreOrigin::kFetched;
  StoredMark mark;  // with kStored and kOffline
};

// A page value with where it came from.
template <class Value>
struct Sourced {
  Value value;
  SourceNote note;
};

}  // namespace zembrin
