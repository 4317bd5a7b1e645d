// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/OffscreenBenchmarks.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include "drawing/CurvePainter.h"

namespace zembrin::bench {

// The platform variable is set before the application is built, so the benchmarks run without a
// display.
int RunOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  InitCurveState();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The hook runs before FreeCurveState and before the application is destroyed at return, so what
  // it releases can still use both.
  if (beforeExit) beforeExit();
  FreeCurveState();
  return 0;
}

}  // namespace zembrin::bench
