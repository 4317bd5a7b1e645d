// SPDX-License-Identifier: GPL-3.0-or-later
// Whole queries against a window built offscreen, their pages taken from the fuzzer's input
// instead of the network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "components/MainForm.h"
#include "fuzz/PageInput.h"
#include "queries/QueryState.h"
#include "tests/support/RecordingDialogs.h"
#include "text/Text.h"
#include "web/SiteSettings.h"

namespace zembrin::fuzz {

// What a query run sees: the window in its state after start-up, and its messages recorded.
struct QueryWindow {
  MainForm& form;
  QueryState& state;
  const SiteSettings& sites;
  testing::RecordingDialogs& dialogs;
};
using QueryRun = std::function<void(QueryWindow&)>;

// Once per process, from LLVMFuzzerInitialize: the application, offscreen.
void StartOffscreenApplication(int* argc, char*** argv);

// The process's one window, set up at first use as the program sets it up at start, gets the
// stock 600000 in its code box. The input's pages answer the fetches in the order they are
// made, an empty body once they run out. `run` runs once, then again while pages are left, at
// most `maxRuns` times. Every run sees what earlier runs, of this input or earlier ones, left in
// the controls; a failing input that does not fail alone is replayed with the run's -seed.
void RunQueries(const std::uint8_t* data, std::size_t size, const QueryRun& run, int maxRuns = 3);

// Paints `widget` once, as a repaint of the window would: the drawing over it runs too.
void Paint(QWidget* widget);

// Draws the current trend curve as the curve painter draws it over a repainted chart grid of
// the size of `grid`'s surface, leaving out the grid's own cells: they are the toolkit's to
// paint, and painting them would take most of each input's time.
void PaintCurveOver(const GridControl& grid);

// A query reports its failure in at most one message, with the program's titles.
void CheckMessages(const testing::RecordingDialogs& dialogs, std::size_t before, std::size_t most);

}  // namespace zembrin::fuzz
