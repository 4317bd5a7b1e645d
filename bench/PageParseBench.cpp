// SPDX-License-Identifier: GPL-3.0-or-later
// Every page the program reads, cut apart on its own (a pure function from page text to rows
// and fields) and then written into the controls that show it. The pages are the simulator's
// for one stock at the close of a fixed day, generated in memory: no network in these figures.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/OffscreenBenchmarks.h"
#include "bulletin/AccountBoard.h"
#include "components/MainForm.h"
#include "pages/AccountPost.h"
#include "pages/ClinicPage.h"
#include "pages/FlowPage.h"
#include "pages/HolderPage.h"
#include "pages/QuoteAnswer.h"
#include "pages/RetailTrendPage.h"
#include "pages/SectorPage.h"
#include "pages/UpdatePost.h"
#include "queries/CapitalFlow.h"
#include "queries/HolderDetail.h"
#include "queries/RetailTrend.h"
#include "queries/SectorFlow.h"
#include "queries/StockClinic.h"
#include "sim/Calendar.h"
#include "sim/Pages.h"
#include "sim/Universe.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/WindowQueries.h"
#include "views/FlowView.h"

namespace zembrin {
namespace {

// The time of day is given in minutes after midnight: 15 * 60 + 30 = 930, half past three in the
// afternoon.
sim::MarketMoment TheMoment() {
  return sim::MomentAt(*sim::ParseDate("2026-12-11"), 15 * 60 + 30);
}

// The simulator's universe must hold this code, because the result of FindStock is dereferenced as
// it stands.
const sim::Stock& TheStock() {
  return *sim::FindStock("600000");
}

// The form that the display steps write into; made on first use, ended before the application.
struct Ground {
  // The recording dialogs are attached first, so any message box a later step raises is recorded
  // rather than shown. The code box then holds the stock that the pages describe.
  Ground() {
    form.SetDialogs(&dialogs);
    form.编辑框_股票代码.SetContent("600000");
    SetupFlowGrids(form);
  }
  // The body runs before any member is destroyed, so the form loses its pointer to the dialogs
  // before either of them goes.
  ~Ground() { form.SetDialogs(nullptr); }
  // The form keeps a pointer to this object's dialogs, so a copy's form would point at the
  // original's dialogs.
  Ground(const Ground&) = delete;
  Ground& operator=(const Ground&) = delete;

  testing::RecordingDialogs dialogs;
  MainForm form;
  QueryState queries;
};

// This is made on first use by TheForm or TheState. The hook in main resets it while the
// application still stands, because a global's own destructor would only run after the application
// is gone.
std::unique_ptr<Ground> theGround;

// Either accessor builds the shared Ground, so whichever is called first creates both the form and
// the query state.
MainForm& TheForm() {
  if (!theGround) theGround = std::make_unique<Ground>();
  return theGround->form;
}

QueryState& TheState() {
  if (!theGround) theGround = std::make_unique<Ground>();
  return theGround->queries;
}

// One page: how to make it, how to cut it apart, and (where the program has a step of its own
// for it) how the parsed result reaches the controls. Each step returns something so that the
// compiler keeps it.
struct PageCase {
  const char* name;
  std::function<std::string()> page;
  std::function<std::size_t(const std::string&)> parse;
  std::function<void(const std::string&)> parseAndShow;  // empty: no display step of its own
};

// The count sums the number of cells, the length of the first cell's name and the values of cells
// 14, 15 and 18. With 16 cells, for example, only cells 14 and 15 are added.
std::size_t Station2Read(const std::string& page) {
  const TextArray cells = Station2Cells(page);
  std::size_t size = cells.size();
  if (!cells.empty()) size += Station2NameOf(cells.front()).name.size();
  // Indices at or beyond the cell count are skipped, so a short answer still gives a nonzero
  // count.
  for (int index : {14, 15, 18}) {
    if (index < CountOf(cells))
      size += Station2Value(cells[static_cast<std::size_t>(index)]).size();
  }
  return size;
}

// The count sums the number of bars and the length of the first change text, so both steps after
// parsing are timed.
std::size_t HolderRead(const std::string& page) {
  const HolderFigures figures = ParseHolderPage(page);
  return HolderBarsOf(figures).size() + HolderChangeTexts(figures).front().size();
}

std::size_t AccountRead(const std::string& page) {
  const auto post = ParseAccountPost(page);
  // A post that does not parse counts 0, which Parse then reports as an error.
  if (!post) return 0;
  std::size_t size = post->records.size();
  // Trade slots run from 1 to kShownTrades inclusive, and each slot that yields fields adds one.
  for (int k = 1; k <= kShownTrades; ++k) size += TradeFields(post->records, k) ? 1 : 0;
  return size;
}

// A post that does not parse shows nothing. A board view over the shared form is made on every
// call.
void ShowAccount(const std::string& page) {
  if (const auto post = ParseAccountPost(page)) {
    BoardView board(TheForm());
    FillAccountBoard(board, post->header, post->records);
  }
}

// The table is built on first call. Its lambdas reach the form only when they run, so building the
// table does not create the Ground.
const std::vector<PageCase>& PageCases() {
  static const std::vector<PageCase> cases = {
      {"History60Days", [] { return sim::HistoryPage(TheStock(), TheMoment(), 60); },
       [](const std::string& p) { return ParseFlowPage(p, FlowMode::kHistory).rows.size(); },
       [](const std::string& p) {
         ShowFlowPage(TheForm(), TheState(), ParseFlowPage(p, FlowMode::kHistory));
         SetupFlowGrids(TheForm());
         // The summary reads the flow that ShowFlowPage has just stored in the shared query state.
         ShowFlowSummary(TheForm(), TheState().flow);
       }},
      {"RealTimeFullDay", [] { return sim::RealtimePage(TheStock(), TheMoment()); },
       [](const std::string& p) { return ParseFlowPage(p, FlowMode::kRealTime).rows.size(); },
       [](const std::string& p) {
         ShowFlowPage(TheForm(), TheState(), ParseFlowPage(p, FlowMode::kRealTime));
         ShowFlowSummary(TheForm(), TheState().flow);
       }},
      {"SectorBoard", [] { return sim::SectorBoardPage(TheMoment()); },
       [](const std::string& p) { return ParseSectorPage(p).rows.size(); },
       [](const std::string& p) { ShowSectorFlow(TheForm(), TheState(), ParseSectorPage(p)); }},
      {"QuoteStation1",
       [] { return sim::QuoteStation1Answer(TheStock(), TheMoment()); },
       [](const std::string& p) { return ParseStation1Answer(p) ? std::size_t{1} : 0; },
       {}},
      {"QuoteStation2",
       [] { return sim::QuoteStation2Page(TheStock(), TheMoment()); },
       &Station2Read,
       {}},
      {"Clinic", [] { return sim::ClinicPage(TheStock(), TheMoment()); },
       [](const std::string& p) { return ClinicCellTexts(p).size(); },
       [](const std::string& p) { ShowClinicCells(TheForm(), TheState(), ClinicCellTexts(p)); }},
      {"HolderClasses", [] { return sim::HolderPage(TheStock(), TheMoment()); }, &HolderRead,
       [](const std::string& p) { ShowHolderFigures(TheForm(), ParseHolderPage(p)); }},
      {"RetailBlock", [] { return sim::HolderPage(TheStock(), TheMoment()); },
       [](const std::string& p) {
         // This case uses the same holder page as HolderClasses but times the retail figures cut
         // from it.
         const auto figures = ParseRetailFigures(p);
         return figures ? figures->counts.size() : 0;
       },
       [](const std::string& p) { ShowRetailTrend(TheForm(), p); }},
      {"BulletinAccountPost", [] { return sim::AccountPost(TheMoment()); }, &AccountRead,
       &ShowAccount},
      {"BulletinUpdatePost",
       [] { return sim::UpdatePost("127.0.0.1:8650"); },
       [](const std::string& p) {
         // A post that does not parse counts 0, and so fails in Parse.
         const auto notice = ParseUpdatePost(p);
         return notice ? notice->release.size() : 0;
       },
       {}},
  };
  return cases;
}

void Parse(benchmark::State& state, const PageCase& row) {
  // The page is generated once, outside the timed loop, so only the parsing is measured.
  const std::string page = row.page();
  std::size_t parsed = 0;
  for (auto _ : state) {
    parsed = row.parse(page);
    benchmark::DoNotOptimize(parsed);
  }
  // Only the last iteration's count is checked. Zero is taken to mean the page gave nothing.
  if (parsed == 0) state.SkipWithError("the page gave nothing");
  // Each iteration counts the whole page: for example, 1000 iterations over a 5000-byte page
  // record 5,000,000 bytes.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
  state.SetLabel(std::to_string(page.size()) + " bytes");
}

void ParseAndShow(benchmark::State& state, const PageCase& row) {
  const std::string page = row.page();
  // Building the Ground here keeps its cost out of the timed loop. It also makes sure theGround
  // exists when it is read after the loop.
  TheForm();
  for (auto _ : state) row.parseAndShow(page);
  // A message recorded in any iteration fails the whole benchmark, since the recorder keeps all
  // messages.
  if (!theGround->dialogs.messages.empty()) state.SkipWithError("the page ended in a message");
}

void RegisterPageCases() {
  for (const PageCase& row : PageCases()) {
    benchmark::RegisterBenchmark((std::string("Parse/") + row.name).c_str(), Parse, row)
        ->Unit(benchmark::kMicrosecond);
    // Cases with an empty display step get only a Parse benchmark.
    if (row.parseAndShow) {
      benchmark::RegisterBenchmark((std::string("ParseAndShow/") + row.name).c_str(), ParseAndShow,
                                   row)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  // The cases must be registered before RunOffscreenBenchmarks initializes and runs the registered
  // benchmarks.
  zembrin::RegisterPageCases();
  // Resetting the Ground in the hook destroys the form's widgets while the application still
  // exists.
  return zembrin::bench::RunOffscreenBenchmarks(argc, argv, [] { zembrin::theGround.reset(); });
}
