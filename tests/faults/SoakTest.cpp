// SPDX-License-Identifier: GPL-3.0-or-later
// A long run of full queries (every page, the board and the update check) against the
// in-process simulator: nothing crashes and the resident memory stops growing once the first
// queries have warmed every cache. ZEMBRIN_SOAK_QUERIES sets the number of queries (scripts/soak
// runs 1000); the test programs run a shorter count.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "sim/SimServer.h"
#include "sim/Universe.h"
#include "tests/faults/TestWindow.h"
#include "tests/support/FormFixture.h"
#include "tests/support/Sanitizer.h"

namespace zembrin::testing {
namespace {

constexpr int kShortRun = 150;
constexpr int kWarmUpQueries = 100;
constexpr long kAllowedGrowthKb = 5 * 1024;
constexpr int kEveryUnknownCode = 10;  // every tenth query asks for a code no site knows

// Under AddressSanitizer freed blocks wait in a quarantine of some hundred megabytes before they
// are used again, so the resident memory grows with every query whatever the program does; the
// run then checks only that every query works.
constexpr bool kResidentMemoryMeaningful = !kUnderAddressSanitizer;

int QueryCount() {
  const char* value = std::getenv("ZEMBRIN_SOAK_QUERIES");
  const int count = value != nullptr ? std::atoi(value) : 0;
  return count > 0 ? count : kShortRun;
}

// The memory is measured from here on: after a hundred queries, or a third of a short run.
int WarmUpCount(int queries) {
  return std::min(kWarmUpQueries, queries / 3);
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Query i asks for a stock of the universe, or now and then for a code no site knows.
const sim::Stock* StockOfQuery(int i) {
  if (i % kEveryUnknownCode == kEveryUnknownCode - 1) return nullptr;
  const std::span<const sim::Stock> stocks = sim::Stocks();
  return &stocks[static_cast<std::size_t>(i) % stocks.size()];
}

// History or real time, and a different day range each time.
void ReadyQuery(TestWindow& window, int i) {
  const sim::Stock* stock = StockOfQuery(i);
  window.TypeCode(stock != nullptr ? std::string_view(stock->code) : "999999");
  const bool realTime = i % 2 == 1;
  window.form.单选框_实时.SetSelected(realTime);
  window.form.单选框_历史.SetSelected(!realTime);
  const int ranges = window.form.组合框1.ItemCount();
  if (ranges > 0) window.form.组合框1.SetCurrentSelection(i % ranges);
}

void RunFullQuery(TestWindow& window, int i) {
  ReadyQuery(window, i);
  window.form.高级选择夹1.SetCurrentPage(0);
  window.PressEnter();
  for (int page = 1; page <= 5; ++page) window.ShowPage(page);
  QCoro::waitFor(OnRefreshLabelPressed(window.form, *window.pages));
  QCoro::waitFor(window.pages->CheckForUpdate());
  window.dialogs.messages.clear();
}

TEST(SoakTest, FullQueriesRunWithoutTheMemoryGrowing) {
  sim::SimServer simulator(sim::SimOptions{kFixtureDate, "15:30"});
  ASSERT_GT(simulator.Start(), 0);
  const SiteSettings sites = SiteSettings::AllAt(simulator.HostPort());
  TestWindow window(sites);

  const int queries = QueryCount();
  const int warmUp = WarmUpCount(queries);
  long afterWarmUp = 0;
  for (int i = 0; i < queries; ++i) {
    if (i == warmUp) afterWarmUp = ResidentKb();
    RunFullQuery(window, i);
    if (const sim::Stock* stock = StockOfQuery(i)) {
      ASSERT_EQ(TrimSpaces(window.form.标签_股名显示.Caption()), stock->name) << "query " << i;
    }
  }
  const long atEnd = ResidentKb();
  std::cout << queries << " full queries; resident after query " << warmUp << ": " << afterWarmUp
            << " kB, at the end: " << atEnd << " kB"
            << (kResidentMemoryMeaningful ? "\n" : " (not checked under AddressSanitizer)\n");
  ASSERT_GT(afterWarmUp, 0);
  if (kResidentMemoryMeaningful) {
    EXPECT_LT(atEnd - afterWarmUp, kAllowedGrowthKb);
  }
}

}  // namespace
}  // namespace zembrin::testing
