// SPDX-License-Identifier: GPL-3.0-or-later
// Rules fed from the watchlist's batch reader over the simulator, whose lever moves a stock
// across the line: one alert at the crossing, none on the refreshes after it.
#include <gtest/gtest.h>

#include <httplib.h>

#include "alerts/AlertBook.h"
#include "live/WatchBatch.h"
#include "sim/SimServer.h"
#include "tests/alerts/SessionHours.h"

namespace zembrin::alerts {
namespace {

using testing::Friday;

class SimulatedCrossing : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(simulator.Start(), 0); }

  // One refresh as the live source makes it: the batch address, the reply, the reader.
  WatchBatch Refresh() {
    const std::optional<Text> path = live::WatchBatchUrl("", codes);
    httplib::Client client("127.0.0.1", simulator.Port());
    client.set_read_timeout(20, 0);
    const httplib::Result reply = client.Get(path->c_str());
    if (!reply || reply->status != 200) return {{}, {}, true};
    std::optional<std::vector<WatchQuote>> quotes = live::ReadWatchBatch(reply->body);
    if (!quotes) return {{}, {}, true};
    return {std::move(*quotes), {}, false};
  }

  std::vector<AlertEvent> Check(long long now) {
    return book.Check(Refresh(), codes, now, AlertSource::kLive);
  }

  sim::SimServer simulator{sim::SimOptions{"2026-12-11", "10:30"}};
  std::vector<Text> codes = {"600519", "000001"};
  AlertBook book{{kDefaultCoolDownSeconds, MarketSessionRule(), {}}};
};

TEST_F(SimulatedCrossing, TheLeverAcrossTheLineFiresOnceAndNotOnTheNextRefresh) {
  const WatchBatch first = Refresh();
  ASSERT_EQ(first.quotes.size(), 2u);
  const double price = *first.quotes[0].price;
  const AlertId above = book.Add({0, "600519", AlertKind::kPriceAbove, price * 1.05});
  const AlertId inflow = book.Add({0, "600519", AlertKind::kMainNetAbove, 5e8});
  const AlertId untouched = book.Add({0, "000001", AlertKind::kPriceAbove, 1e4});
  long long now = Friday(10, 30, 5);
  EXPECT_TRUE(Check(now).empty());
  EXPECT_EQ(book.StateOf(above, now, AlertSource::kLive), AlertState::kWatching);

  ASSERT_TRUE(simulator.SetLever("600519", price * 1.06, 6e8));
  now += 10;
  const std::vector<AlertEvent> fired = Check(now);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].rule, above);
  EXPECT_NEAR(fired[0].figure, price * 1.06, 0.006);
  EXPECT_EQ(fired[0].at, Friday(10, 30));  // the quote's own time
  EXPECT_FALSE(fired[0].name.empty());
  EXPECT_EQ(fired[1].rule, inflow);
  EXPECT_DOUBLE_EQ(fired[1].figure, 6e8);
  now += 10;
  EXPECT_TRUE(Check(now).empty());
  EXPECT_EQ(book.StateOf(above, now, AlertSource::kLive), AlertState::kResting);

  // Back under the line and over it again inside the cool-down: still quiet.
  ASSERT_TRUE(simulator.SetLever("600519", price, 1e7));
  EXPECT_TRUE(Check(now += 10).empty());
  ASSERT_TRUE(simulator.SetLever("600519", price * 1.06, 6e8));
  EXPECT_TRUE(Check(now += 10).empty());
  // After it, a new crossing fires again.
  simulator.ClearLevers();
  EXPECT_TRUE(Check(now += kDefaultCoolDownSeconds).empty());
  ASSERT_TRUE(simulator.SetLever("600519", price * 1.06));
  const std::vector<AlertEvent> again = Check(now += 10);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].rule, above);
  EXPECT_EQ(book.StateOf(untouched, now, AlertSource::kLive), AlertState::kWatching);
}

TEST_F(SimulatedCrossing, AFailedRefreshBetweenFiresNothing) {
  const double price = *Refresh().quotes[0].price;
  const AlertId above = book.Add({0, "600519", AlertKind::kPriceAbove, price * 1.05});
  const long long now = Friday(10, 30, 5);
  EXPECT_TRUE(Check(now).empty());
  ASSERT_TRUE(simulator.SetFault("livepush", "reset", -1, 1));
  ASSERT_TRUE(simulator.SetLever("600519", price * 1.06));
  EXPECT_TRUE(Check(now + 10).empty());
  EXPECT_EQ(book.StateOf(above, now + 10, AlertSource::kLive), AlertState::kStale);
  EXPECT_EQ(Check(now + 20).size(), 1u);
}

}  // namespace
}  // namespace zembrin::alerts
