// SPDX-License-Identifier: GPL-3.0-or-later
// The live source of every page against the in-process simulator, which speaks the live
// services' formats: what each page gets, and what it gets when a live site fails in each of
// the simulator's ways. The pacer's clock is a stand-in that moves when the fetcher waits, so
// the pacing costs no time here.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "queries/LiveQueries.h"
#include "sim/SimServer.h"
#include "tests/queries/StorelessPages.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

class LiveSource : public ::testing::Test {
 protected:
  // The simulator serves the fixture date at 15:30, after the last 15:00 interval, so real-time
  // pages see a whole closed day.
  LiveSource() : simulator(sim::SimOptions{testing::kFixtureDate, "15:30"}) {}

  void SetUp() override {
    // Start must report a positive value or every test here stops before it begins.
    ASSERT_GT(simulator.Start(), 0);
    // The fetcher is built here, not in the constructor, because the simulator's host and port are
    // only known once it has started; hence the optional.
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(now));
    fetcher->SetStatusSink([this](LiveMillis backOffLeft) {
      // This sink is given the back-off left in ms, not a text. Zero maps to the reading status
      // and any positive value to its back-off text, so tests compare texts.
      statuses.push_back(backOffLeft > 0 ? BackOffStatus(backOffLeft) : LiveReadingStatus());
    });
  }
  void TearDown() override { simulator.Stop(); }

  void Fault(const char* site, const char* kind) {
    // The site and kind go into the failure message, so a fault name the simulator rejects is
    // named.
    ASSERT_TRUE(simulator.SetFault(site, kind)) << site << " " << kind;
  }

  sim::SimServer simulator;
  LiveMillis now = 0;
  std::vector<Text> statuses;
  std::optional<LiveFetcher> fetcher;
};

TEST_F(LiveSource, TheFlowHistoryShowsTheCombosDaysNewestFirst) {
  const LiveFlowTable table =
      QCoro::waitFor(FetchLiveFlow(*fetcher, "600000", FlowMode::kHistory, 5));
  ASSERT_EQ(table.page.rows.size(), 5u);
  // Five rows are shown out of the larger rowMatches count.
  EXPECT_EQ(table.page.rowMatches, 6);
  // Row 0 carries the fixture date and dates fall row by row: newest first.
  EXPECT_EQ(table.page.rows[0][0].text, testing::kFixtureDate);
  EXPECT_GT(table.page.rows[0][0].text, table.page.rows[1][0].text);
  double sum = 0;
  for (const FlowRow& row : table.page.rows) {
    ASSERT_EQ(row[9].kind, FlowCell::Kind::kRun);
    EXPECT_NE(row[1].text.find('%'), Text::npos);
    sum += TextToNumber(row[9].text);
  }
  // Column 9 of the summary is the sum of the shown rows, within rounding of each cell to 0.01.
  EXPECT_NEAR(TextToNumber(table.summary[9]), sum, 0.006);
  EXPECT_EQ(table.name, Gbk(u8"浦发银行"));
}

TEST_F(LiveSource, TheRealTimeFlowHasEveryIntervalOfAClosedDay) {
  const LiveFlowTable table =
      QCoro::waitFor(FetchLiveFlow(*fetcher, "600000", FlowMode::kRealTime, 5));
  // 09:30 to 11:30 and 13:00 to 15:00 make 240 minutes, and 240 / 5 gives 48 five-minute
  // intervals, from 09:35 to 15:00.
  ASSERT_EQ(table.page.rows.size(), 48u);
  EXPECT_EQ(table.page.rows.front()[0].text, "09:35");
  EXPECT_EQ(table.page.rows.back()[0].text, "15:00");
  double sum = 0;
  for (const FlowRow& row : table.page.rows) sum += TextToNumber(row[9].text);
  EXPECT_NEAR(TextToNumber(table.summary[9]), sum, 0.3);  // each interval rounded to 0.01
}

TEST_F(LiveSource, TheQuoteComesFromStationOneThenStationTwo) {
  const auto first = QCoro::waitFor(FetchLiveQuote(*fetcher, "600519"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->station, 1);
  EXPECT_EQ(first->texts.name, Gbk(u8"贵州茅台"));
  EXPECT_FALSE(first->texts.price.empty());
  // An empty station one makes the quote fall through to station two. Both stations read the same
  // simulated quote, so the texts match.
  Fault("livequote1", "empty");
  const auto second = QCoro::waitFor(FetchLiveQuote(*fetcher, "600519"));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->station, 2);
  EXPECT_EQ(second->texts.name, first->texts.name);
  EXPECT_EQ(second->texts.price, first->texts.price);
  EXPECT_EQ(second->texts.percent, first->texts.percent);
}

TEST_F(LiveSource, TheOtherPagesFillFromTheirServices) {
  const LiveSectorTable sectors = testing::StorelessSectors(*fetcher);
  EXPECT_EQ(sectors.page.status, SectorPageStatus::kOk);
  EXPECT_GT(sectors.page.rows.size(), 10u);
  EXPECT_FALSE(sectors.page.rows[0][0].empty());

  const auto holders = testing::StorelessHolders(*fetcher, "600000");
  ASSERT_TRUE(holders);
  EXPECT_TRUE(holders->complete);
  // Ten characters is the length of a YYYY-MM-DD date.
  EXPECT_EQ(holders->date.size(), 10u);
  EXPECT_FALSE(holders->bars[1].change.empty());

  const auto trend = testing::StorelessRetailTrend(*fetcher, "600000");
  ASSERT_TRUE(trend);
  EXPECT_EQ(trend->counts.size(), static_cast<std::size_t>(kLiveTrendReports));

  const auto clinic = QCoro::waitFor(FetchLiveClinic(*fetcher, "600000"));
  ASSERT_TRUE(clinic);
  EXPECT_EQ((*clinic)[0][0], Gbk(u8"主力成本"));
  EXPECT_GT(TextToNumber((*clinic)[0][1]), 0.0);
  // The clinic's first row is the main cost with a positive number; the second row's value is a
  // percentage.
  EXPECT_NE((*clinic)[1][1].find('%'), Text::npos);
}

TEST_F(LiveSource, RequestsToTheOneSimulatedHostAreSpacedASecondApart) {
  QCoro::waitFor(FetchLiveFlow(*fetcher, "600000", FlowMode::kHistory, 5));
  QCoro::waitFor(FetchLiveQuote(*fetcher, "600000"));
  testing::StorelessSectors(*fetcher);
  // The stepped clock moves only inside the pacer's waits, so `now` is the total spacing these
  // calls cost. Each wait between requests to the one host is 1000 ms, so 2000 means two such
  // waits.
  EXPECT_EQ(now, 2000);
}

// What each page gets when its live site fails, the simulator's fault per site.
struct FaultRow {
  const char* name;
  const char* site;
  const char* kind;
};

// Reuses the whole LiveSource fixture (simulator, fetcher, statuses) for each fault row.
class LiveFaults : public LiveSource, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(LiveFaults, EndInTheDesignedOutcome) {
  const FaultRow& row = GetParam();
  Fault(row.site, row.kind);
  const std::string site = row.site;
  const std::string kind = row.kind;
  // "empty" and "reset" are failed fetches that pause the host. "nodata" and "single" are answers,
  // however thin, and set no back-off.
  const bool failed = kind == "empty" || kind == "reset";
  if (site == "livehistory") {
    const LiveFlowTable table =
        QCoro::waitFor(FetchLiveFlow(*fetcher, "600000", FlowMode::kHistory, 5));
    EXPECT_EQ(table.page.noData, kind == "nodata");
    // A single-row fault yields one history row; every other fault yields none.
    EXPECT_EQ(table.page.rows.size(), kind == "single" ? 1u : 0u);
  } else if (site == "livepush") {
    // One minute row reaches no five-minute interval.
    const LiveFlowTable table =
        QCoro::waitFor(FetchLiveFlow(*fetcher, "600000", FlowMode::kRealTime, 5));
    // A single minute row fills no five-minute interval, so the real-time page reports no data
    // just as for "nodata".
    EXPECT_EQ(table.page.noData, kind == "nodata" || kind == "single");
    EXPECT_TRUE(table.page.rows.empty());
    const LiveSectorTable sectors = testing::StorelessSectors(*fetcher);
    EXPECT_EQ(sectors.page.status,
              kind == "single" ? SectorPageStatus::kOk : SectorPageStatus::kNoTableBody);
  } else if (site == "livequote1") {
    const auto quote = QCoro::waitFor(FetchLiveQuote(*fetcher, "600000"));
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->station, 2);
  } else if (site == "livequote2") {
    // Station one must fail too, or its answer would hide station two's fault.
    Fault("livequote1", "nodata");
    EXPECT_FALSE(QCoro::waitFor(FetchLiveQuote(*fetcher, "600000")));
  } else if (site == "livef10") {
    EXPECT_FALSE(testing::StorelessHolders(*fetcher, "600000"));
  } else if (site == "livereports") {
    EXPECT_FALSE(testing::StorelessRetailTrend(*fetcher, "600000"));
    // The reports site feeds both the retail trend and the clinic, so both come back empty.
    EXPECT_FALSE(QCoro::waitFor(FetchLiveClinic(*fetcher, "600000")));
  }
  // A failed fetch pauses its host and the status says so; an answer without data does not.
  EXPECT_EQ(!statuses.empty(), failed);
  if (failed) {
    // The first status names the first back-off's length, since only one failure has happened by
    // then.
    EXPECT_EQ(statuses.front(), BackOffStatus(live::HostPacer::kFirstBackOff));
  }
}

// The row's name becomes the test case's name, so a failing fault is named in the output.
std::string FaultCaseName(const ::testing::TestParamInfo<FaultRow>& row) {
  return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryLiveSite, LiveFaults,
                         ::testing::Values(FaultRow{"HistoryEmpty", "livehistory", "empty"},
                                           FaultRow{"HistoryReset", "livehistory", "reset"},
                                           FaultRow{"HistoryNoData", "livehistory", "nodata"},
                                           FaultRow{"HistorySingle", "livehistory", "single"},
                                           FaultRow{"PushEmpty", "livepush", "empty"},
                                           FaultRow{"PushNoData", "livepush", "nodata"},
                                           FaultRow{"PushSingle", "livepush", "single"},
                                           FaultRow{"Quote1Empty", "livequote1", "empty"},
                                           FaultRow{"Quote1Reset", "livequote1", "reset"},
                                           FaultRow{"Quote1NoData", "livequote1", "nodata"},
                                           FaultRow{"Quote2NoData", "livequote2", "nodata"},
                                           FaultRow{"F10Empty", "livef10", "empty"},
                                           FaultRow{"F10NoData", "livef10", "nodata"},
                                           FaultRow{"ReportsEmpty", "livereports", "empty"},
                                           FaultRow{"ReportsNoData", "livereports", "nodata"}),
                         FaultCaseName);

}  // namespace
}  // namespace zembrin
