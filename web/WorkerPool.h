// SPDX-License-Identifier: GPL-3.0-or-later
// The threads that run the fetches' exchanges. A thread started for every fetch cost more than
// all of the waiting around it (docs/performance.md), so a worker that has finished waits a while
// for the next task instead of ending. A worker held by a slow or silent server is not idle: a
// task that arrives meanwhile gets a thread of its own, as if every fetch started one.
#pragma once

#include <cstddef>
#include <functional>

namespace zembrin {

// Runs `task` on an idle worker, or on a new one when none is idle. False when no thread could be
// made; the task is then dropped unrun.
bool RunOnWorker(std::function<void()> task);

struct WorkerCounts {
  std::size_t started = 0;  // threads started since the process began
  std::size_t idle = 0;     // free for the next task; each ends after half a minute without one
};
WorkerCounts CurrentWorkerCounts();

}  // namespace zembrin
