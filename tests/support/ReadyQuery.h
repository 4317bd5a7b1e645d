// SPDX-License-Identifier: GPL-3.0-or-later
// A query for a test to hand where a query is expected: it runs `body` at once and is done
// without waiting for anything.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace zembrin::testing {

inline std::function<QCoro::Task<>()> ReadyQuery(std::function<void()> body) {
  return [body = std::move(body)]() -> QCoro::Task<> {
    if (body) body();
    co_return;
  };
}

}  // namespace zembrin::testing
