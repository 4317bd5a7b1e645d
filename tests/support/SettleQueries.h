// SPDX-License-Identifier: GPL-3.0-or-later
// For tests that start queries through the window's events, which run on by themselves: the
// event loop runs until every query has gone as far as it can.
#pragma once

#include <QEventLoop>
#include <QTimer>

#include <chrono>

#include "web/AsyncWait.h"

namespace zembrin::testing {

inline void SettleQueries(std::chrono::milliseconds bound = std::chrono::minutes(2)) {
  const auto until = std::chrono::steady_clock::now() + bound;
  while (AsyncWait::Pending() > 0 && std::chrono::steady_clock::now() < until) {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

}  // namespace zembrin::testing
