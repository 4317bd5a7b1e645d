// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "StoreFixture.h"
#include "store/MarketStore.h"

namespace zembrin::store {
namespace {

using AlertStore = StoreInFolder;

using Rules = std::vector<StoredAlertRule>;

// Each step edits the store, then loads the rules twice: once on the open store and once after
// Reopen. A change kept only in memory would pass the first check and fail the second.
TEST_F(AlertStore, RulesAreSavedReplacedAndRemovedByIdAndOutliveARestart) {
  const StoredAlertRule price{1, "600519", 0, 1800.5, true, 0};
  const StoredAlertRule flow{2, "000001", 4, 1.5e8, true, 0};
  const StoredAlertRule turns{3, "300750", 6, 0, false, 1796920000};
  // edited keeps price's id 1, so saving it must replace price where it stands instead of adding a
  // fourth rule.
  StoredAlertRule edited = price;
  edited.threshold = 1850;
  edited.lastFired = 1796919000;
  const struct {
    const char* name;
    std::function<StoreStatus()> edit;
    Rules after;
  } steps[] = {
      {"saves a rule", [&] { return store_->SaveAlertRule(price); }, {price}},
      {"saves more, kept by id",
       [&] {
         store_->SaveAlertRule(turns);
         // turns (id 3) is saved before flow (id 2), yet the expected list puts flow first. Only
         // the second save's status is returned and checked.
         return store_->SaveAlertRule(flow);
       },
       {price, flow, turns}},
      {"replaces the rule of its id",
       [&] { return store_->SaveAlertRule(edited); },
       {edited, flow, turns}},
      {"removes by id", [&] { return store_->RemoveAlertRule(2); }, {edited, turns}},
      {"removing an id not there changes nothing",
       [&] { return store_->RemoveAlertRule(9); },
       {edited, turns}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(step.edit().Ok());
    // The expected lists show LoadAlertRules returns rules in ascending id order, whatever order
    // they were saved in.
    EXPECT_EQ(store_->LoadAlertRules().value, step.after);
    Reopen();
    EXPECT_EQ(store_->LoadAlertRules().value, step.after);
  }
}

// Rows written straight through SQLite skip the store's own checks. LoadAlertRules must drop each
// row it cannot read as a rule and still return the others.
TEST_F(AlertStore, LeavesOutRowsAnotherProgramPutThatAreNoRules) {
  {
    RawConnection raw(File("market.sqlite"));
    // Rows 2 to 6 each break one column: the code 'DROP', a third value of 9 or -1, the text 'x'
    // as threshold, and a last value of -5. Row 7 shows that a third value of 8, a negative
    // threshold and a false flag are still accepted.
    ASSERT_EQ(raw.Execute("INSERT INTO alert_rules VALUES"
                          " (1, '600519', 0, 12.5, 1, 0),"
                          " (2, 'DROP', 0, 12.5, 1, 0),"
                          " (3, '600519', 9, 12.5, 1, 0),"
                          " (4, '600519', -1, 12.5, 1, 0),"
                          " (5, '600519', 0, 'x', 1, 0),"
                          " (6, '600519', 0, 12.5, 1, -5),"
                          " (7, '000001', 8, -2e6, 0, 10)"),
              SQLITE_OK);
  }
  EXPECT_EQ(store_->LoadAlertRules().value,
            (Rules{{1, "600519", 0, 12.5, true, 0}, {7, "000001", 8, -2e6, false, 10}}));
}

// The log keeps thirty days: each append drops what fired before the day it is told.
TEST_F(AlertStore, TheLogKeepsWhatFiredSinceTheDayItIsTold) {
  const long long day = 86400;
  const long long now = ChinaSeconds(2026, 12, 11, 10, 30);
  const auto event = [](long long firedAt, const char* code) {
    return StoredAlertEvent{firedAt, firedAt - 5, 1, code, "\xB9\xF3\xD6\xDD", 0, 1800, 1805.2};
  };
  // old fired 31 days before now and month 29 days before, so a 30-day cutoff falls between them.
  const StoredAlertEvent old = event(now - 31 * day, "600519");
  const StoredAlertEvent month = event(now - 29 * day, "000001");
  const StoredAlertEvent today = event(now, "300750");
  // The cutoff 40 days back is earlier than both events, so both are kept.
  ASSERT_TRUE(store_->AddAlertEvents(std::vector{old, month}, now - 40 * day).Ok());
  EXPECT_EQ(store_->LoadAlertLog(0).value, (std::vector{old, month}));
  // With the cutoff at now - 30 days, old (31 days back) is dropped and month (29 days back) is
  // kept, while today is added.
  ASSERT_TRUE(store_->AddAlertEvents(std::vector{today}, now - 30 * day).Ok());
  Reopen();
  EXPECT_EQ(store_->LoadAlertLog(0).value, (std::vector{month, today}));
  // LoadAlertLog returns only events fired after the time it is given; 0 returns the whole log,
  // and now - 10 leaves only the event fired at now.
  EXPECT_EQ(store_->LoadAlertLog(now - 10).value, (std::vector{today}));
}

}  // namespace
}  // namespace zembrin::store
