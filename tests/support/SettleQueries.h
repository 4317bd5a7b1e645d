// SPDX-License-Identifier: GPL-3.0-or-later
// For tests that start queries through the window's events, which run on by themselves: the
// event loop runs until every query has gone as far as it can.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

#include "web/AsyncWait.h"

namespace zembrin::testing {

// Returns as soon as the last query has gone as far as it can: a benchmark timing a query
// through here measures the query, not the rest of a fixed slice of the event loop.
inline void SettleQueries(std::chrono::milliseconds bound = std::chrono::minutes(2)) {
  const auto until = std::chrono::steady_clock::now() + bound;
  QTimer wake;  // so that the bound is looked at even while nothing else happens
  wake.start(5);
  while (AsyncWait::Pending() > 0 && std::chrono::steady_clock::now() < until) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace zembrin::testing
