// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a body has the form of a service's replies at all, whatever data it holds: what tells a
// service's "no data" (a host that works) from a page that is no answer of it (a maintenance
// page, a cut or garbled body: a host that failed).
#pragma once

#include <cstddef>
#include <string_view>

#include "live/LiveHosts.h"

namespace zembrin::live {

// A JSON object for the JSON services; a `name="value"` line for the quote stations.
bool HasReplyForm(LiveService service, std::string_view body);

// Whether a JSON reply says in its own `rc` that it did not serve the request (any value but 0);
// false for a reply without `rc`, or that is no JSON object.
bool RefusedByService(std::string_view body);

// The most a reply of `service` may hold. The largest real ones are tens of KB (a year of daily
// flow rows, a page of a hundred boards) and a quote line is a few hundred bytes; anything past
// these is no answer, and it is cut off before it costs memory or parsing time.
inline constexpr std::size_t kJsonReplyCap = 1024 * 1024;
inline constexpr std::size_t kQuoteReplyCap = 64 * 1024;
// A batch of a hundred codes with sixteen fields each is about 40 KB.
inline constexpr std::size_t kWatchReplyCap = 256 * 1024;
std::size_t ReplyCapOf(LiveService service);

}  // namespace zembrin::live
