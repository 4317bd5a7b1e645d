// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a body has the form of a service's replies at all, whatever data it holds: what tells a
// service's "no data" (a host that works) from a page that is no answer of it (a maintenance
// page, a cut or garbled body: a host that failed).
#pragma once

#include <string_view>

#include "live/LiveHosts.h"

namespace zembrin::live {

// A JSON object for the JSON services; a `name="value"` line for the quote stations.
bool HasReplyForm(LiveService service, std::string_view body);

}  // namespace zembrin::live
