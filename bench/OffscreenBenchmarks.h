// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of the benchmarks that need widgets: an offscreen application, so that they run
// without a display, and a hook that releases what the benchmarks kept while it still stands.
#pragma once

#include <functional>

namespace zembrin::bench {

// Runs the benchmarks registered so far (and those named by BENCHMARK) on an offscreen
// application with the curve painter's state set up; `beforeExit` releases what they kept
// while the application still stands.
int RunOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {});

}  // namespace zembrin::bench
