// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist's sources: the classic quote stations code by code and the live batch service
// against the simulator.
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include <QCoreApplication>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QWidget>

#include <chrono>
#include <filesystem>

#include "components/DirectionColours.h"
#include "components/QtBridge.h"
#include "sim/SimServer.h"
#include "sources/ClassicSource.h"
#include "sources/LiveMarketSource.h"
#include "sources/WatchSource.h"
#include "sources/WindowStore.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/WatchQuotes.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using watch_test::Friday;

using namespace std::chrono_literals;

// Each classic code is one request; a station that answers none of several in a row ends the
// refresh, since each of its silences waits out a whole deadline.
TEST(StationWatch, EndsAfterFailuresInARowAndCountsAnswersWithoutAQuote) {
  enum Answer { kQuote, kNoQuote, kSilent };
  const auto silences = [](int count) { return std::vector<Answer>(count, kSilent); };
  const auto then = [](std::vector<Answer> first, std::vector<Answer> rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
  };
  const struct {
    const char* name;
    std::vector<Answer> answers;  // one per code, in the order asked
    std::size_t asked;
    std::size_t quoted;
    bool failed;
  } cases[] = {
      {"every code quoted", {kQuote, kQuote, kQuote}, 3, 3, false},
      {"codes the station does not know are answers",
       then(std::vector<Answer>(kStationFailuresInARow + 1, kNoQuote), {kQuote}),
       kStationFailuresInARow + 2, 1, false},
      {"silences apart: every code asked",
       then(then(silences(kStationFailuresInARow - 1), {kQuote}),
            then(silences(kStationFailuresInARow - 1), {kQuote})),
       2 * kStationFailuresInARow, 2, true},
      {"silences in a row end it",
       then({kQuote}, then(silences(kStationFailuresInARow), {kQuote, kQuote})),
       kStationFailuresInARow + 1, 1, true},
      {"a silent station from the start", silences(10), kStationFailuresInARow, 0, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<Text> codes;
    for (std::size_t i = 0; i < row.answers.size(); ++i)
      codes.push_back(std::to_string(600000 + i));
    std::size_t asked = 0;
    StationWatchAsk ask = [&](Text, std::stop_token) -> QCoro::Task<StationWatchAnswer> {
      const Answer answer = row.answers[asked++];
      StationWatchAnswer station;
      station.answered = answer != kSilent;
      if (answer == kQuote) {
        station.quote = StationQuote{};
        station.quote->name = Text("n");
      }
      co_return station;
    };
    const WatchBatch batch = QCoro::waitFor(FetchStationWatch(ask, codes, {}));
    EXPECT_EQ(asked, row.asked);
    EXPECT_EQ(batch.quotes.size(), row.quoted);
    EXPECT_EQ(batch.failed, row.failed);
  }
}

// The live source against the simulator (Friday 15:30): batches of a hundred, paced per host.
class LiveWatch : public ::testing::Test {
 protected:
  LiveWatch() : simulator(sim::SimOptions{testing::kFixtureDate, "15:30"}) {}
  void SetUp() override {
    ASSERT_GT(simulator.Start(), 0);
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(now),
                    [this](Request request, ReplyDigest digest) {
                      ++requests;
                      return Fetch(std::move(request), std::move(digest));
                    });
  }
  void TearDown() override { simulator.Stop(); }
  WatchBatch Watch(std::vector<Text> codes, WindowStore* store = nullptr) {
    LiveMarketSource source(*fetcher, store);
    return QCoro::waitFor(source.Watch(std::move(codes), {}));
  }

  sim::SimServer simulator;
  LiveMillis now = 0;
  int requests = 0;
  std::optional<LiveFetcher> fetcher;
};

TEST_F(LiveWatch, AsksEachBatchOnceAndPacesTheHost) {
  std::vector<Text> codes = {"600519", "000001", "12345"};
  for (int i = 0; i < 247; ++i) codes.push_back(std::to_string(600100 + i));  // not all listed
  const WatchBatch batch = Watch(codes);
  EXPECT_FALSE(batch.failed);
  EXPECT_EQ(requests, 3);  // 249 askable codes
  EXPECT_GE(now, 2000);    // one request a second to the one host
  EXPECT_EQ(batch.unknown, (std::vector<Text>{"12345"}));
  ASSERT_GE(batch.quotes.size(), 2u);
  EXPECT_EQ(batch.quotes[0].code, "600519");
  EXPECT_EQ(batch.quotes[0].name, Gbk(u8"贵州茅台"));
  EXPECT_TRUE(batch.quotes[0].mainNet && batch.quotes[0].mainNet5Day && batch.quotes[0].time);
}

TEST_F(LiveWatch, AFailingHostFailsTheRefresh) {
  for (const char* fault : {"empty", "reset"}) {
    SCOPED_TRACE(fault);
    ASSERT_TRUE(simulator.SetFault("livepush", fault));
    const WatchBatch batch = Watch({"600519", "000001"});
    EXPECT_TRUE(batch.failed);
    EXPECT_TRUE(batch.quotes.empty());
    simulator.ClearFaults();
  }
  // No data is an answer: no row, and nothing failed.
  ASSERT_TRUE(simulator.SetFault("livepush", "nodata"));
  const WatchBatch none = Watch({"600519"});
  EXPECT_FALSE(none.failed);
  EXPECT_TRUE(none.quotes.empty());
}

TEST_F(LiveWatch, TheClassicSourceQuotesEachCodeWithoutFlow) {
  const SiteSettings sites = SiteSettings::AllAt(simulator.HostPort());
  ClassicSource classic(sites);
  const WatchBatch batch = QCoro::waitFor(classic.Watch({"600519", "999999", "000001"}, {}));
  EXPECT_FALSE(batch.failed);
  ASSERT_EQ(batch.quotes.size(), 2u);  // the unknown code is left out, its row keeps what it had
  EXPECT_EQ(batch.quotes[0].code, "600519");
  EXPECT_EQ(batch.quotes[0].name, Gbk(u8"贵州茅台"));
  EXPECT_TRUE(batch.quotes[0].price && batch.quotes[0].changePercent);
  EXPECT_FALSE(batch.quotes[0].mainNet || batch.quotes[0].mainNet5Day);
  EXPECT_EQ(batch.quotes[1].code, "000001");
  ASSERT_TRUE(simulator.SetFault("quote1", "empty"));
  EXPECT_TRUE(QCoro::waitFor(classic.Watch({"600519"}, {})).failed);
}

// Station 1 dropping the first requests: fewer than the limit in a row and the refresh goes on to
// quote the rest; the limit ends it, and the codes after stay unasked.
TEST_F(LiveWatch, AClassicRefreshGivesUpOnAStationThatStopsAnswering) {
  const SiteSettings sites = SiteSettings::AllAt(simulator.HostPort());
  ClassicSource classic(sites);
  const std::vector<Text> codes = {"600519", "000001", "300750", "600036", "601318", "000858"};
  const struct {
    const char* fault;
    int times;
    std::size_t quoted;
  } cases[] = {
      {"reset", kStationFailuresInARow - 1, codes.size() - (kStationFailuresInARow - 1)},
      {"reset", kStationFailuresInARow, 0},
      {"empty", kStationFailuresInARow, 0},
      {"nodata", kStationFailuresInARow, codes.size() - kStationFailuresInARow},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(::testing::Message() << row.fault << " x" << row.times);
    simulator.ClearFaults();
    ASSERT_TRUE(simulator.SetFault("quote1", row.fault, -1, row.times));
    const WatchBatch batch = QCoro::waitFor(classic.Watch(codes, {}));
    EXPECT_EQ(batch.quotes.size(), row.quoted);
    EXPECT_EQ(batch.failed, std::string_view(row.fault) != "nodata");
  }
}

TEST_F(LiveWatch, AfterTheCloseTheDayJoinsTheStoredHistory) {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / "watch-after-close.sqlite";
  std::filesystem::remove(file);
  {
    WindowStore store({true, file.string(), {}}, {[] { return Friday(15, 40); }, {}});
    ASSERT_NE(store.Reader(), nullptr);
    live::FlowDay thursday;
    thursday.date = "2026-12-10";
    thursday.mainNet = 1;
    ASSERT_TRUE(store.Reader()->SaveFlowHistory("600519", {"", {thursday}}, Friday(9, 0)).Ok());
    const WatchBatch batch = Watch({"600519", "000001"}, &store);
    ASSERT_EQ(batch.quotes.size(), 2u);
    store.Flush();
    const auto days = store.Reader()->LoadFlowHistory("600519", 10).value.history.days;
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days.back().date, "2026-12-11");
    EXPECT_EQ(days.back().mainNet, batch.quotes[0].mainNet);
    EXPECT_EQ(days.back().close, batch.quotes[0].price);
    // Nothing stored of 000001: a lone day would pass for its whole history.
    EXPECT_TRUE(store.Reader()->LoadFlowHistory("000001", 10).value.history.days.empty());
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace zembrin
