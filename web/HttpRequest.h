// SPDX-License-Identifier: GPL-3.0-or-later
// One complete HTTP exchange on the calling (worker) thread. Never touches Qt.
#pragma once

#include <atomic>
#include <chrono>

#include "web/Request.h"

namespace zembrin {

// Client-side bounds of every exchange, process-wide, so that a server that accepts the
// connection and then stays silent cannot hold a worker for ever. Tests shorten them.
struct HttpLimits {
  std::chrono::milliseconds connectTimeout{60'000};
  // The exchange is dropped when less than one byte per second arrives for this long.
  std::chrono::seconds lowSpeedTime{60};
};
void SetHttpLimits(const HttpLimits& limits);
HttpLimits CurrentHttpLimits();

// Sends the request with the default header lines, follows redirects, and gives the final
// answer with the error kind that explains a missing one. The exchange also ends at the
// request's deadline and body cap. When stop becomes true the exchange is dropped as soon as
// the client notices (within about a second); limits.stop is the waiting side's, not asked here.
Reply HttpRequest(const Request& request, const std::atomic<bool>* stop = nullptr);

}  // namespace zembrin
