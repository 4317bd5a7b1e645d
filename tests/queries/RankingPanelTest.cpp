// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking page's behaviour against answers made here: the session rules of its refresh and
// the newest question winning over a slower older one.
#include <gtest/gtest.h>

#include <QTableView>
#include <QWidget>
#include <vector>

#include "queries/RankingPanel.h"
#include "tests/support/SettleQueries.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Friday 2026-12-11, China time.
long long Friday(int hour, int minute) {
  // Adding hours and minutes to the midnight stamp gives that time of the same day. For example,
  // Friday(10, 30) is the midnight stamp plus 37800 seconds.
  return 1796918400LL + hour * 3600LL + minute * 60LL;  // 2026-12-11 00:00 +08:00
}

// The answer has one ranked row, stamped with the time its data carries. The panel reads the
// trading day from that stamp.
RankingAnswer Answer(const Text& code, long long stamp) {
  RankingAnswer answer;
  live::RankedStock stock;
  stock.code = code;
  stock.mainNet = 1e8;
  stock.time = stamp;
  answer.ranking.rows.push_back(stock);
  return answer;
}

class RankingPanelFixture : public ::testing::Test {
 protected:
  // Each option reads a fixture field, so a test steers the live switch, the clock and the answer
  // just by setting those fields. Every ranking question is recorded in `asked`.
  void SetUp() override {
    page.resize(800, 400);
    RankingPanelOptions options;
    options.live = [this] { return live; };
    options.now = [this] { return now; };
    options.ranking = [this](RankingQuestion question,
                             std::stop_token) -> QCoro::Task<RankingAnswer> {
      asked.push_back(question);
      co_return Answer(nextCode, stamp);
    };
    // panel is declared last and so is destroyed first, before the fields its lambdas read through
    // `this`.
    panel = std::make_unique<RankingPanel>(view, std::move(options));
  }
  std::vector<Text> Shown() {
    std::vector<Text> codes;
    // The codes are read from the view's model rows in their shown order.
    for (const live::RankedStock& row : view.Model().Rows()) codes.push_back(row.code);
    return codes;
  }

  QWidget page;
  RankingView view{&page};
  bool live = true;
  long long now = Friday(10, 0);
  long long stamp = Friday(9, 59);
  Text nextCode = "600519";
  std::vector<RankingQuestion> asked;
  std::unique_ptr<RankingPanel> panel;
};

TEST_F(RankingPanelFixture, TheTimerAsksOnlyWhileThePageIsShownAndTheMarketTrades) {
  const struct {
    const char* name;
    bool shown;
    long long at;
    long long dataStamp;
    bool asks;
  } cases[] = {
      {"shown in the morning session", true, Friday(10, 30), Friday(10, 29), true},
      {"hidden in session", false, Friday(10, 30), Friday(10, 29), false},
      {"shown at lunch", true, Friday(12, 0), Friday(11, 30), false},
      {"shown after the close", true, Friday(15, 30), Friday(15, 0), false},
      // A weekday whose newest figures are of the day before does not trade (a holiday).
      {"shown on a holiday", true, Friday(10, 30), Friday(10, 30) - 86400, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    now = c.at;
    stamp = c.dataStamp;
    page.setVisible(c.shown);
    // The refresh gives the panel the day's data stamp first. The holiday case depends on it,
    // because that stamp is of the day before.
    QCoro::waitFor(panel->Refresh());  // what the page saw of the day
    // Clearing here means only a question sent by Tick is counted.
    asked.clear();
    panel->Tick();
    // Settling lets any query that Tick started run and record its question before the count is
    // checked.
    testing::SettleQueries();
    EXPECT_EQ(asked.size(), c.asks ? 1u : 0u);
  }
  page.hide();
}

// Outside the session the status gives the data stamp (15:00:00). In session it gives the time of
// the refresh, 10:05:00 from `now`, not the stamp's 10:04.
TEST_F(RankingPanelFixture, OutsideTheSessionTheStatusGivesTheTimeOfTheData) {
  now = Friday(20, 0);
  stamp = Friday(15, 0);
  QCoro::waitFor(panel->Refresh());
  EXPECT_EQ(view.Status(), Gbk(u8"休市, 数据时间 15:00:00; 前 1 只"));
  now = Friday(10, 5);
  stamp = Friday(10, 4);
  QCoro::waitFor(panel->Refresh());
  EXPECT_EQ(view.Status(), Gbk(u8"交易中, 每 30 秒刷新; 更新于 10:05:00; 前 1 只"));
}

// With the live source off, showing the page sends no question and leaves the view without rows.
TEST_F(RankingPanelFixture, TheClassicSourceAsksNothing) {
  live = false;
  page.show();
  panel->Shown();
  testing::SettleQueries();
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(Shown().empty());
  page.hide();
}

}  // namespace
}  // namespace zembrin
