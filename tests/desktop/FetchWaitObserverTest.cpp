// SPDX-License-Identifier: GPL-3.0-or-later
// The fetch's report of its waits: every begin has its end, whichever way the fetch ends, and
// only a real wait for a worker is reported.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QTimer>
#include <string>
#include <vector>

#include "sim/SimServer.h"
#include "tests/support/FormFixture.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

// Starts the simulator and installs an observer that appends "begins" and "ends" in order.
// TearDown removes the observer and any page source, so neither reaches a later test in the same
// process.
class FetchWaitObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A result of 0 or less from Start stops the test before any fetch.
    ASSERT_GT(simulator.Start(), 0);
    SetFetchWaitObserver(
        {[this] { reports.push_back("begins"); }, [this] { reports.push_back("ends"); }});
  }
  void TearDown() override {
    SetFetchWaitObserver({});
    SetPageSource({});
    simulator.Stop();
  }

  Text Url(const std::string& path) const { return "http://" + simulator.HostPort() + path; }

  sim::SimServer simulator{sim::SimOptions{testing::kFixtureDate, "15:30"}};
  std::vector<std::string> reports;
};

using Reports = std::vector<std::string>;

struct EndingRow {
  const char* name;
  const char* faultKind;  // on the history site; nullptr: none
  bool bodyExpected;
};

// Whether the page arrives, the connection is reset or the answer is empty, the rows expect
// exactly one begin followed by one end. Reports and faults are cleared per row so one row's fault
// cannot leak into the next.
TEST_F(FetchWaitObserverTest, AWaitIsReportedOnceAtItsStartAndOnceAtItsEnd) {
  const EndingRow rows[] = {
      {"the page arrives", nullptr, true},
      {"the connection is reset", "reset", false},
      {"the site answers with nothing", "empty", false},
  };
  for (const EndingRow& row : rows) {
    SCOPED_TRACE(row.name);
    reports.clear();
    simulator.ClearFaults();
    if (row.faultKind) {
      ASSERT_TRUE(simulator.SetFault("history", row.faultKind));
    }
    const Bytes body = QCoro::waitFor(FetchPage(Url("/history/600519/5/1.html")));
    EXPECT_EQ(!body.empty(), row.bodyExpected);
    EXPECT_EQ(reports, (Reports{"begins", "ends"}));
  }
}

TEST_F(FetchWaitObserverTest, AWaitThatTimesOutIsReportedEnded) {
  // The delay outlasts the one-second timeout, so the fetch gives up with an empty body. Its end
  // must still be reported.
  ASSERT_TRUE(simulator.SetFault("history", "delay", 2500));
  FetchOptions options;
  options.timeoutSeconds = 1;
  EXPECT_TRUE(QCoro::waitFor(FetchPage(Url("/history/600519/5/1.html"), options)).empty());
  EXPECT_EQ(reports, (Reports{"begins", "ends"}));
}

TEST_F(FetchWaitObserverTest, ANestedWaitIsReportedInsideTheOuterOne) {
  ASSERT_TRUE(simulator.SetFault("history", "delay", 300, 1));
  // The timer fires while the outer fetch is waiting. The inner fetch's begin/end pair is
  // therefore expected to sit wholly inside the outer pair.
  QTimer::singleShot(0, [this] {
    reports.push_back("inner fetch");
    EXPECT_FALSE(QCoro::waitFor(FetchPage(Url("/board.html"))).empty());
  });
  EXPECT_FALSE(QCoro::waitFor(FetchPage(Url("/history/600519/5/1.html"))).empty());
  EXPECT_EQ(reports, (Reports{"begins", "inner fetch", "begins", "ends", "ends"}));
}

TEST_F(FetchWaitObserverTest, APageSourceDoesNotWaitAndIsNotReported) {
  // A page source answers at once without a worker, so the expectations hold no wait and no
  // reports.
  SetPageSource([](const Text&) { return Bytes("<html></html>"); });
  EXPECT_EQ(QCoro::waitFor(FetchPage(Url("/board.html"))), "<html></html>");
  EXPECT_TRUE(reports.empty());
}

TEST_F(FetchWaitObserverTest, AnObserverReplacedDuringAWaitStillHearsItsEnd) {
  ASSERT_TRUE(simulator.SetFault("history", "delay", 300, 1));
  // The observer is cleared in the middle of the wait, yet "ends" still arrives. The fetch ends
  // with the observer it began with.
  QTimer::singleShot(0, [this] { SetFetchWaitObserver({}); });
  QCoro::waitFor(FetchPage(Url("/history/600519/5/1.html")));
  EXPECT_EQ(reports, (Reports{"begins", "ends"}));
}

}  // namespace
}  // namespace zembrin
