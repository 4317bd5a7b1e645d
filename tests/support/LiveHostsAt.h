// SPDX-License-Identifier: GPL-3.0-or-later
// Every live service at one host, plain http: the in-process simulator, which speaks them all.
#pragma once

#include <string>

#include "live/LiveHosts.h"

namespace zembrin::testing {

inline live::LiveHosts LiveHostsAt(const std::string& hostPort) {
  live::LiveHosts hosts;
  for (const live::HostVariable& variable : live::kHostVariables) {
    hosts.*variable.base = "http://" + hostPort;
  }
  return hosts;
}

}  // namespace zembrin::testing
