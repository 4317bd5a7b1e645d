// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks of the whole program stand on: the window as main() builds it, shown and
// served by an in-process simulator with a fixed trading day.
#pragma once

#include <string_view>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "sim/SimServer.h"
#include "sources/LiveFetch.h"
#include "tests/support/RecordingDialogs.h"
#include "web/SiteSettings.h"

namespace zembrin::bench {

// Message boxes are recorded, not shown. The code box holds `code`; the account board counts as
// loaded, so that a query's figures hold the query alone.
struct SimulatedProgram {
  explicit SimulatedProgram(std::string_view code);
  ~SimulatedProgram();
  SimulatedProgram(const SimulatedProgram&) = delete;
  SimulatedProgram& operator=(const SimulatedProgram&) = delete;

  // Enter in the code box, as the user starts a query; returns when the handler has.
  void PressEnter();

  sim::SimServer simulator;
  SiteSettings sites;
  testing::RecordingDialogs dialogs;
  QueryState state;
  MainForm form;
  SourceSwitch source{DataSource::kClassic, nullptr};
  LiveFetcher fetcher{live::LiveHosts{}};  // never asked: the classic source is chosen
  WindowPages pages{form, state, source, sites, fetcher};
};

}  // namespace zembrin::bench
