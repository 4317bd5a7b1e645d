// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up inside one process: everything main() builds after the application object (the
// form from the window design, the pages, the event table, the created handler), shown,
// until the window's first paint has run. The whole process, application object and dynamic
// loading included, is measured from outside with the autopilot library (Autopilot.cpp).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QWidget>

#include <memory>
#include <type_traits>

#include "bench/OffscreenBenchmarks.h"
#include "bench/SimulatedProgram.h"
#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/EventBinding.h"
#include "shell/Handlers.h"
#include "shell/Settings.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "shell/Workspace.h"
#include "sources/LiveFetch.h"
#include "web/SiteSettings.h"

namespace zembrin {
namespace {

// Notes the first paint that reaches a top-level window.
class FirstPaint : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      seen = true;
    }
    return false;
  }
};

// The painting of the whole window runs inside the event that delivers the first paint, so the
// window is painted once the loop has handled that event.
void WaitForFirstPaint(const FirstPaint& paint) {
  while (!paint.seen) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct Program {
  explicit Program(const SiteSettings& sites) : pages(form, state, source, sites, fetcher) {
    ConnectHandlers(form, state, pages);
    OnMainWindowCreated(form, pages);
    form.Show();
  }
  // Nothing the form still sends reaches the pages, which go before it.
  ~Program() { form.SetEvents({}); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  QueryState state;
  MainForm form;
  SourceSwitch source{DataSource::kClassic, nullptr};
  LiveFetcher fetcher{live::LiveHosts{}};
  WindowPages pages;
};

// With the workspace: what a start that never opens it pays for its ways in on the main window
// (its button and keys), since the window itself is built when first opened.
struct ProgramWithWorkspace {
  explicit ProgramWithWorkspace(const SiteSettings& sites, Settings& settings)
      : program(sites),
        workspace(program.form, program.state, program.pages, program.source, sites,
                  program.fetcher, nullptr, settings) {}
  Program program;
  Workspace workspace;
};

template <typename Shown>
void ToFirstPaint(benchmark::State& state) {
  const SiteSettings sites = SiteSettings::FromEnvironment();
  Settings settings = Settings::Temporary();
  FirstPaint paint;
  QCoreApplication::instance()->installEventFilter(&paint);
  for (auto _ : state) {
    paint.seen = false;
    std::unique_ptr<Shown> program;
    if constexpr (std::is_same_v<Shown, Program>) {
      program = std::make_unique<Shown>(sites);
    } else {
      program = std::make_unique<Shown>(sites, settings);
    }
    WaitForFirstPaint(paint);
    state.PauseTiming();
    program.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  QCoreApplication::instance()->removeEventFilter(&paint);
}

void WindowToFirstPaint(benchmark::State& state) {
  ToFirstPaint<Program>(state);
}
BENCHMARK(WindowToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void WindowWithWorkspaceToFirstPaint(benchmark::State& state) {
  ToFirstPaint<ProgramWithWorkspace>(state);
}
BENCHMARK(WindowWithWorkspaceToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The form alone, not shown: how much of the above is building controls from the design.
void BuildFormOnly(benchmark::State& state) {
  for (auto _ : state) {
    auto form = std::make_unique<MainForm>();
    benchmark::DoNotOptimize(form.get());
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BuildFormOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  return zembrin::bench::RunOffscreenBenchmarks(argc, argv);
}
