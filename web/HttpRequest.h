// One complete HTTP exchange on the calling (worker) thread: the request comes out of a
// WorkerParams record and the reply goes back into it. Never touches Qt.
#pragma once

#include <atomic>
#include <chrono>

#include "web/WorkerParams.h"

namespace zembrin {

// Request fields, in the order HttpRequest reads them after the marker "Ostrel":
// URL, method, proxy, user name, password, extra header lines, body (all texts).
// Reply, written only when the exchange reached its end: the marker "Ostrel_OK", the raw
// headers of the final response (text), the body (byte string).
inline constexpr std::string_view kRequestMarker = "Ostrel";
inline constexpr std::string_view kReplyMarker = "Ostrel_OK";

// Client-side bounds of every exchange, process-wide, so that a server that accepts the
// connection and then stays silent cannot hold a worker for ever. The waiting side has its
// own time-out; these only bound the worker. Tests shorten them.
struct HttpLimits {
  std::chrono::milliseconds connectTimeout{60'000};
  // The exchange is dropped when less than one byte per second arrives for this long.
  std::chrono::seconds lowSpeedTime{60};
};
void SetHttpLimits(const HttpLimits& limits);
HttpLimits CurrentHttpLimits();

// Returns true when the reply was written (also for a failed send or read: then with an empty
// body), false when the record lacked the marker, the client could not be set up or the method
// is neither GET nor POST; after a good marker the record is left empty in those cases.
// When stop becomes true the exchange is dropped as soon as the client notices (within about
// a second); the reply written then is of no use to anyone.
bool HttpRequest(WorkerParams* record, const std::atomic<bool>* stop = nullptr);

}  // namespace zembrin
