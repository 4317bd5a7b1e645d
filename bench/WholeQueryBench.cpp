// SPDX-License-Identifier: GPL-3.0-or-later
// One query as the user starts it: Enter in the code box of the shown window, with the program's
// own handlers and queries, until the handler returns with every control filled and the window
// has painted what changed; against the in-process simulator. Each iteration then fetches the
// same pages again with FetchPage alone, so that what the query adds to its fetches (parsing,
// control writes, painting) is measured pair by pair on the same machine state. Iterations take
// two stocks in turn, so that every query changes what its page shows, as a new stock does.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>

#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/OffscreenBenchmarks.h"
#include "bench/SimulatedProgram.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"
#include "web/HttpRequest.h"

namespace zembrin {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<const char*, 2> kCodes = {"600000", "600036"};

// Built on first use, so that only a run that selects these cases pays for it.
std::unique_ptr<bench::SimulatedProgram> theProgram;

bench::SimulatedProgram& TheProgram() {
  if (!theProgram) theProgram = std::make_unique<bench::SimulatedProgram>(kCodes[0]);
  return *theProgram;
}

// The exchange alone on this thread: what the page source below answers with, so that the
// query sees the network's pages while its addresses are written down.
Bytes GetDirectly(const Text& url) {
  Request request;
  request.url = url;
  return HttpRequest(request).body;
}

struct QueryCase {
  const char* name;
  int page;        // the tab page shown while Enter is pressed
  int dayItem;     // item of 组合框1: 1 is 5 days, 5 is 60 days
  bool realTime;   // the real-time radio button instead of history
  bool loadBoard;  // as the first query, which also loads the account board
};

// Paints what is waiting to be painted: a query's repaints fall inside its own time, and none
// that comes before it falls inside its time or the fetches'.
void PaintPending() {
  QCoreApplication::processEvents();
}

void Prepare(MainForm& form, QueryState& state, const QueryCase& row, const char* code) {
  form.编辑框_股票代码.SetContent(code);
  form.高级选择夹1.SetCurrentPage(row.page);
  form.组合框1.SetCurrentSelection(row.dayItem);
  (row.realTime ? form.单选框_实时 : form.单选框_历史).SetSelected(true);
  if (row.loadBoard) state.account.boardPending = true;
  PaintPending();
}

// Every address the query fetches for `code`, in order.
std::vector<Text> AddressesOf(bench::SimulatedProgram& program, const QueryCase& row,
                              const char* code) {
  std::vector<Text> urls;
  SetPageSource([&urls](const Text& url) {
    urls.push_back(url);
    return GetDirectly(url);
  });
  Prepare(program.form, program.state, row, code);
  program.PressEnter();
  SetPageSource({});
  return urls;
}

// Counts the paints of every grid's cells: a query that changes a grid once should paint it
// once, and a second paint costs as much as the first.
class GridPaintCounter : public QObject {
 public:
  GridPaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~GridPaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  GridPaintCounter(const GridPaintCounter&) = delete;
  GridPaintCounter& operator=(const GridPaintCounter&) = delete;

  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) lastPaint_ = {};
    const auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
    if (event->type() != QEvent::Paint || view == nullptr || view->viewport() != watched) {
      return false;
    }
    // A grid with a curve over it passes its paint on once more: the same event to the same
    // grid within one pass over the window.
    if (lastPaint_ != std::pair<const QObject*, const QEvent*>{watched, event}) ++paints;
    lastPaint_ = {watched, event};
    return false;
  }

 private:
  std::pair<const QObject*, const QEvent*> lastPaint_;
};

double Milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

void WholeQuery(benchmark::State& state, const QueryCase& row) {
  bench::SimulatedProgram& program = TheProgram();
  std::array<std::vector<Text>, kCodes.size()> urls;
  for (std::size_t i = 0; i < kCodes.size(); ++i) urls[i] = AddressesOf(program, row, kCodes[i]);
  program.dialogs.messages.clear();
  std::size_t turn = 0;
  double queryMs = 0;
  double fetchMs = 0;
  int gridPaints = 0;
  for (auto _ : state) {
    turn = (turn + 1) % kCodes.size();
    Prepare(program.form, program.state, row, kCodes[turn]);
    GridPaintCounter counter;
    const auto start = Clock::now();
    program.PressEnter();
    PaintPending();
    const auto queried = Clock::now();
    gridPaints += counter.paints;
    for (const Text& url : urls[turn]) benchmark::DoNotOptimize(QCoro::waitFor(FetchPage(url)));
    const auto fetched = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(queried - start).count());
    queryMs += Milliseconds(queried - start);
    fetchMs += Milliseconds(fetched - queried);
  }
  if (!program.dialogs.messages.empty()) state.SkipWithError("the query showed a message");
  if (program.form.标签_股名显示.Caption().empty()) state.SkipWithError("no quote was shown");
  const auto n = static_cast<double>(state.iterations());
  state.counters["pages"] = static_cast<double>(urls[0].size());
  state.counters["fetch_ms"] = fetchMs / n;
  state.counters["overhead_ms"] = (queryMs - fetchMs) / n;
  state.counters["ratio"] = fetchMs > 0 ? queryMs / fetchMs : 0;
  state.counters["grid_paints"] = gridPaints / n;
}

// A history page of `rows` rows in the site's layout, far longer than the site ever sends.
Text LongHistoryPage(int rows) {
  Text page = "<table>\n";
  for (int i = 1; i <= rows; ++i) {
    const Text n = NumberToText(i % 997);
    page += JoinTexts("<tr align=\"center\"><td>2026-10-", NumberToText(10 + i % 20),
                      "</td><td>1.5%</td><td>10.5</td><td>0.3%</td><td>999</td><td>-", n,
                      "</td><td>", n, "</td><td>", n, "</td><td>", n, "</td><td>", n, "</td><td>",
                      n, "</td></tr>\n");
  }
  return page + "</table>";
}

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Enter with the flow page 50 000 rows long on the flow page's tab: the whole query, the page
// answered from memory, every other page from the simulator.
void FiftyThousandRowPage(benchmark::State& state) {
  bench::SimulatedProgram& program = TheProgram();
  const Text longPage = LongHistoryPage(50000);
  const QueryCase row{"", 0, 1, false, false};
  SetPageSource([&longPage](const Text& url) {
    return FindText(url, "/history/") != -1 ? Bytes(longPage) : GetDirectly(url);
  });
  const long peakBefore = PeakResidentKb();
  for (auto _ : state) {
    Prepare(program.form, program.state, row, kCodes[0]);
    program.PressEnter();
  }
  SetPageSource({});
  state.counters["page_MB"] = static_cast<double>(longPage.size()) / 1e6;
  state.counters["peak_rss_growth_MB"] = static_cast<double>(PeakResidentKb() - peakBefore) / 1e3;
  state.counters["grid_rows"] = program.form.高级表格.RowCount();
}
BENCHMARK(FiftyThousandRowPage)->Unit(benchmark::kMillisecond)->Iterations(10);

const std::vector<QueryCase>& QueryCases() {
  static const std::vector<QueryCase> cases = {
      {"Page0Flow5Days", 0, 1, false, false},    {"Page0Flow60Days", 0, 5, false, false},
      {"Page0RealTime", 0, 1, true, false},      {"Page0FirstQueryWithBoard", 0, 1, false, true},
      {"Page1Sectors", 1, 1, false, false},      {"Page2Clinic", 2, 1, false, false},
      {"Page3Holders", 3, 1, false, false},      {"Page4Retail", 4, 1, false, false},
      {"Page5NetFlowChart", 5, 1, false, false},
  };
  return cases;
}

void RegisterQueryCases() {
  for (const QueryCase& row : QueryCases()) {
    benchmark::RegisterBenchmark((std::string("WholeQuery/") + row.name).c_str(), WholeQuery, row)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->Repetitions(10)
        ->ReportAggregatesOnly(true);
  }
}

}  // namespace
}  // namespace zembrin

int main(int argc, char** argv) {
  zembrin::RegisterQueryCases();
  return zembrin::bench::RunOffscreenBenchmarks(argc, argv, [] { zembrin::theProgram.reset(); });
}
