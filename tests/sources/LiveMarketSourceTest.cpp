// SPDX-License-Identifier: GPL-3.0-or-later
// The live source of every page against the in-process simulator, which speaks the live
// services' formats: what each page gets, and what it gets when a live site fails in each of
// the simulator's ways. The pacer's clock is a stand-in that moves when the fetcher waits, so
// the pacing costs no time here.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <map>

#include "sim/SimServer.h"
#include "sources/LiveMarketSource.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Each test gets a freshly started simulator fixed at the fixture date and 15:30, and a fetcher
// aimed at its port whose status reports are collected the way the window would show them.
class LiveSource : public ::testing::Test {
 protected:
  LiveSource() : simulator(sim::SimOptions{testing::kFixtureDate, "15:30"}) {}

  void SetUp() override {
    // The fetcher can only be built once the simulator is listening, because its hosts come from
    // the simulator's port; that is why it is an optional emplaced here rather than a plain
    // member.
    ASSERT_GT(simulator.Start(), 0);
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(now));
    fetcher->SetStatusSink([this](LiveMillis backOffLeft) {
      // Same mapping as the window: any back-off left becomes the back-off text, zero the reading
      // status.
      statuses.push_back(backOffLeft > 0 ? BackOffStatus(backOffLeft) : LiveReadingStatus());
    });
  }
  void TearDown() override { simulator.Stop(); }

  // Fails the test at once if the simulator does not accept the site or the kind of fault.
  void Fault(const char* site, const char* kind) {
    ASSERT_TRUE(simulator.SetFault(site, kind)) << site << " " << kind;
  }

  // The store is off, as with ZEMBRIN_STORE=off: every page is the service's answer.
  LiveMarketSource Source() { return LiveMarketSource(*fetcher, nullptr); }
  // The two flags pick history or real time from mode; the 5 matches the five rows the history
  // test expects.
  FlowTable Flow(FlowMode mode) {
    const FlowQuestion question{"600000", mode == FlowMode::kHistory, mode == FlowMode::kRealTime,
                                5};
    return QCoro::waitFor(Source().Flow(question, {})).value;
  }
  std::optional<StationQuote> Quote(int station, const char* code = "600000") {
    return QCoro::waitFor(Source().StationQuoteOf(station, code, code, {}));
  }
  // Each wrapper makes a fresh source per call but all share the one fetcher, so pacing carries
  // over between calls; Clinic's answer is the table itself, the others unwrap value.
  SectorTable Sectors() { return QCoro::waitFor(Source().Sectors({})).value; }
  HolderBarsTable Holders() { return QCoro::waitFor(Source().Holders("600000", {})).value; }
  RetailTrendTable RetailTrend() {
    return QCoro::waitFor(Source().RetailTrend("600000", {})).value;
  }
  ClinicTable Clinic() { return QCoro::waitFor(Source().Clinic("600000", {})); }

  sim::SimServer simulator;
  LiveMillis now = 0;
  std::vector<Text> statuses;
  std::optional<LiveFetcher> fetcher;
};

TEST_F(LiveSource, TheFlowHistoryShowsTheCombosDaysNewestFirst) {
  const FlowTable table = Flow(FlowMode::kHistory);
  ASSERT_EQ(table.rows.size(), 5u);
  // Five rows are shown while the match count reports six.
  EXPECT_EQ(FlowResultOf(table).rowMatches, 6);
  EXPECT_EQ(table.rows[0][0].text, testing::kFixtureDate);
  // Newest first: the top row is the fixture date itself and sorts after the row below it.
  EXPECT_GT(table.rows[0][0].text, table.rows[1][0].text);
  double sum = 0;
  for (const FlowRow& row : table.rows) {
    ASSERT_EQ(row[9].kind, FlowCell::Kind::kFigure);
    EXPECT_NE(CellText(row[1]).find('%'), Text::npos);
    sum += row[9].number;
  }
  // The summary's column 9 equals the sum of the shown rows' column 9 exactly.
  EXPECT_DOUBLE_EQ(table.summary->at(9).number, sum);
  EXPECT_EQ(table.name, Gbk(u8"浦发银行"));
}

TEST_F(LiveSource, TheRealTimeFlowHasEveryIntervalOfAClosedDay) {
  const FlowTable table = Flow(FlowMode::kRealTime);
  // With the clock at 15:30 the day is closed, so all 48 five-minute rows from 09:35 through 15:00
  // are present.
  ASSERT_EQ(table.rows.size(), 48u);
  EXPECT_EQ(table.rows.front()[0].text, "09:35");
  EXPECT_EQ(table.rows.back()[0].text, "15:00");
  double sum = 0;
  for (const FlowRow& row : table.rows) sum += row[9].number;
  // The intervals add up to the day's total, whose minutes run to the close.
  EXPECT_NEAR(table.summary->at(9).number, sum, 1e-6);
}

TEST_F(LiveSource, BothQuoteStationsGiveTheSameQuote) {
  const auto first = Quote(1, "600519");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->station, 1);
  EXPECT_EQ(first->name, Gbk(u8"贵州茅台"));
  EXPECT_FALSE(first->price.Empty());
  Fault("livequote1", "empty");
  // With station 1's site answering empty its quote is gone; station 2 below is compared with the
  // figures station 1 gave before the fault.
  EXPECT_FALSE(Quote(1, "600519"));
  const auto second = Quote(2, "600519");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->station, 2);
  EXPECT_EQ(second->name, first->name);
  EXPECT_EQ(CellText(second->price), CellText(first->price));
  EXPECT_EQ(CellText(second->percent), CellText(first->percent));
}

TEST_F(LiveSource, TheOtherPagesFillFromTheirServices) {
  const SectorTable sectors = Sectors();
  EXPECT_EQ(sectors.page.status, SectorPageStatus::kOk);
  EXPECT_GT(sectors.page.rows.size(), 10u);
  EXPECT_FALSE(sectors.page.rows[0][0].Empty());

  const HolderBarsTable holders = Holders();
  EXPECT_TRUE(holders.complete);
  // The caption is the label followed by exactly ten more bytes.
  EXPECT_EQ(holders.dateCaption.size(), Gbk(u8"报告日期：").size() + 10);
  EXPECT_FALSE(holders.bars[1].change.empty());

  const RetailTrendTable trend = RetailTrend();
  ASSERT_TRUE(trend.found);
  // The trend carries one point per trend column.
  EXPECT_EQ(trend.points.size(), static_cast<std::size_t>(kTrendColumns));

  const ClinicTable clinic = Clinic();
  ASSERT_TRUE(clinic.found);
  // The clinic's first row opens with a positive figure and its second row holds a percentage.
  EXPECT_EQ(clinic.labels.value()[0], Gbk(u8"主力成本"));
  EXPECT_GT(TextToNumber(clinic.cells[0][0].value()), 0.0);
  EXPECT_NE(clinic.cells[1][0].value().find('%'), Text::npos);
}

TEST_F(LiveSource, RequestsToTheOneSimulatedHostAreSpacedASecondApart) {
  Flow(FlowMode::kHistory);
  Quote(1);
  Sectors();
  // All three fetches go to the simulator's one host: the flow at 0, the quote at 1000 and the
  // sectors at 2000, because the sources are fresh but the fetcher and its pacer are shared.
  EXPECT_EQ(now, 2000);
}

// Each choice of boards and days, walked page by page: the simulator sends at most 100 boards a
// page, with 34 industry sectors, 140 concept boards and 31 regions, each list with one new
// board that has no figures yet.
struct ChoiceRow {
  const char* name;
  SectorChoice choice;
  std::size_t boards;
  // Worked out: 141 concept boards need two pages of at most 100, so the second page waits 1000
  // ms; 35 industry and 32 region boards fit one page and wait nothing.
  LiveMillis paced;  // one page a second after the first
};

class BoardChoices : public LiveSource, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(BoardChoices, ReadEveryPageOfTheRanking) {
  const ChoiceRow& row = GetParam();
  const Sourced<SectorTable> answer = QCoro::waitFor(Source().Sectors({}, row.choice));
  const SectorTable& table = answer.value;
  ASSERT_EQ(table.page.status, SectorPageStatus::kOk);
  EXPECT_EQ(table.page.rows.size(), row.boards);
  EXPECT_EQ(table.page.pieceCount, static_cast<int>(row.boards) + 1);
  EXPECT_FALSE(table.partial);
  EXPECT_EQ(table.boardsCounted, static_cast<long long>(row.boards));
  EXPECT_EQ(now, row.paced);
  // Ranked biggest inflow first across the pages; the board without figures comes last.
  for (std::size_t i = 1; i + 1 < table.page.rows.size(); ++i) {
    EXPECT_GE(table.page.rows[i - 1][9].number, table.page.rows[i][9].number) << i;
  }
  EXPECT_TRUE(table.page.rows.back()[9].Empty());
}

INSTANTIATE_TEST_SUITE_P(
    LiveSource, BoardChoices,
    ::testing::Values(
        ChoiceRow{"IndustryToday", {live::BoardKind::kIndustry, live::FlowPeriod::kToday}, 35, 0},
        ChoiceRow{
            "ConceptFiveDays", {live::BoardKind::kConcept, live::FlowPeriod::kFiveDays}, 141, 1000},
        ChoiceRow{"RegionTenDays", {live::BoardKind::kRegion, live::FlowPeriod::kTenDays}, 32, 0}),
    [](const ::testing::TestParamInfo<ChoiceRow>& row) { return std::string(row.param.name); });

TEST_F(LiveSource, TheDaysChosenGiveThatPeriodsSums) {
  const auto mainNetOf = [this](live::FlowPeriod period) {
    const SectorTable table =
        QCoro::waitFor(Source().Sectors({}, {live::BoardKind::kRegion, period})).value;
    std::map<Text, double> nets;
    for (const SectorRow& row : table.page.rows) {
      // Boards without a main net figure are skipped so both maps hold the same boards.
      if (!row[9].Empty()) nets[row[0].text] = row[9].number;
    }
    return nets;
  };
  const auto today = mainNetOf(live::FlowPeriod::kToday);
  const auto tenDays = mainNetOf(live::FlowPeriod::kTenDays);
  // tenDays.at throws, failing the test, if a board with figures today has none over ten days.
  ASSERT_EQ(today.size(), tenDays.size());
  int differ = 0;
  // Counts boards whose ten-day net differs from today's; at least one must, or the period chosen
  // changed nothing.
  for (const auto& [board, net] : today) differ += tenDays.at(board) != net ? 1 : 0;
  EXPECT_GT(differ, 0);
}

// What each page gets when its live site fails, the simulator's fault per site.
struct FaultRow {
  const char* name;
  const char* site;
  const char* kind;
};

class LiveFaults : public LiveSource, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(LiveFaults, EndInTheDesignedOutcome) {
  const FaultRow& row = GetParam();
  Fault(row.site, row.kind);
  const std::string site = row.site;
  const std::string kind = row.kind;
  // Only an empty reply or a reset connection is a failed fetch; nodata and single are answers the
  // service gave.
  const bool failed = kind == "empty" || kind == "reset";
  if (site == "livehistory") {
    const FlowTable table = Flow(FlowMode::kHistory);
    EXPECT_EQ(table.noData, kind == "nodata");
    // A single-day fault still yields that one row; every other fault leaves the table empty.
    EXPECT_EQ(table.rows.size(), kind == "single" ? 1u : 0u);
  } else if (site == "livepush") {
    // One minute row reaches no five-minute interval.
    const FlowTable table = Flow(FlowMode::kRealTime);
    EXPECT_EQ(table.noData, kind == "nodata" || kind == "single");
    EXPECT_TRUE(table.rows.empty());
    // The sectors come from the same push host: a single-row answer still fills the sectors page,
    // while the other faults leave it without a table body.
    const SectorTable sectors = Sectors();
    EXPECT_EQ(sectors.page.status,
              kind == "single" ? SectorPageStatus::kOk : SectorPageStatus::kNoTableBody);
  } else if (site == "livequote1") {
    EXPECT_FALSE(Quote(1));
    EXPECT_TRUE(Quote(2));
  } else if (site == "livequote2") {
    // Station 1 is given nodata too, so neither station answers, yet nothing failed outright and
    // no status is reported.
    Fault("livequote1", "nodata");
    EXPECT_FALSE(Quote(1));
    EXPECT_FALSE(Quote(2));
  } else if (site == "livef10") {
    EXPECT_FALSE(Holders().complete);
  } else if (site == "livereports") {
    EXPECT_FALSE(RetailTrend().found);
    EXPECT_FALSE(Clinic().found);
  }
  // A failed fetch pauses its host and the status says so; an answer without data does not.
  EXPECT_EQ(!statuses.empty(), failed);
  if (failed) {
    // The first report is the pacer's first back-off, before any doubling.
    EXPECT_EQ(statuses.front(), BackOffStatus(live::HostPacer::kFirstBackOff));
  }
}

std::string FaultCaseName(const ::testing::TestParamInfo<FaultRow>& row) {
  return row.param.name;
}

// Fifteen rows, each one fault on one site; the name given first in each row becomes the test's
// name.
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
