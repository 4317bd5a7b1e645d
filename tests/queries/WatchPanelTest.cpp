// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist page's panel: its list, import and refresh against a source that answers as told.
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
#include "queries/WatchPanel.h"
#include "sources/WatchSource.h"
#include "tests/support/FormFixture.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/WatchQuotes.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using watch_test::Friday;
using watch_test::Quote;

using namespace std::chrono_literals;

// Answers each refresh with what the test set, after one turn of the event loop.
class ToldSource final : public MarketSource {
 public:
  const Text& StatusName() const override { return name_; }
  // Only Watch does any work; the other overrides return empty results so the panel can be driven
  // without them.
  QCoro::Task<Sourced<FlowTable>> Flow(FlowQuestion, std::stop_token) override { co_return {}; }
  QCoro::Task<std::optional<StationQuote>> StationQuoteOf(int, Text, Text,
                                                          std::stop_token) override {
    co_return std::nullopt;
  }
  QCoro::Task<Sourced<SectorTable>> Sectors(std::stop_token, SectorChoice) override {
    co_return {};
  }
  QCoro::Task<ClinicTable> Clinic(Text, std::stop_token) override { co_return {}; }
  QCoro::Task<Sourced<HolderBarsTable>> Holders(Text, std::stop_token) override { co_return {}; }
  QCoro::Task<Sourced<RetailTrendTable>> RetailTrend(Text, std::stop_token) override {
    co_return {};
  }
  // Records the call count and the codes asked, then sleeps 1 ms so the caller sees the refresh as
  // still running before it returns.
  QCoro::Task<WatchBatch> Watch(std::vector<Text> codes, std::stop_token stop) override {
    ++calls;
    asked = codes;
    co_await QCoro::sleepFor(1ms);
    // A source asking code after code: what it reached before the stop, once it is stopped.
    while (hang && !stop.stop_requested()) co_await QCoro::sleepFor(1ms);
    // The loop returns whatever answer holds when it ends, so a test can set a partial batch and
    // then stop the refresh to see it applied.
    co_return answer;
  }

  int calls = 0;
  std::vector<Text> asked;
  WatchBatch answer;
  // While true, Watch keeps sleeping until its stop token is requested.
  bool hang = false;

 private:
  Text name_;
};

// Builds a WatchPanel over a real view with each outside dependency replaced by a fixture member
// that tests can change between calls.
class Panel : public ::testing::Test {
 protected:
  Panel() : view(&page) {}
  // Each option reads its fixture member through this at call time, so changing now, backOff,
  // background or current after Make takes effect on the next refresh or tick; saved plays the
  // stored list.
  void Make(std::vector<Text> stored = {}) {
    saved = std::move(stored);
    WatchPanelOptions options;
    options.source = [this]() -> MarketSource& { return *current; };
    options.storage = KeptIn(saved);
    options.now = [this] { return now; };
    options.backOffLeft = [this] { return backOff; };
    options.background = [this] { return background; };
    options.applied = [this](const WatchBatch& batch, const std::vector<Text>& asked, long long at,
                             MarketSource& answered) {
      // Records one Told per applied batch: the quote count, the codes asked, the time and the
      // source that answered.
      told.push_back({batch.quotes.size(), asked, at, &answered});
    };
    panel = std::make_unique<WatchPanel>(view, std::move(options));
  }
  // Waits for a whole refresh to finish.
  void Run() { QCoro::waitFor(panel->Refresh()); }
  Text Status() const { return view.Status(); }

  // Edits applied to `kept` as the store applies them, which writes back no junk it holds.
  static WatchStorage KeptIn(std::vector<Text>& kept) {
    const auto holds = [](const std::vector<Text>& codes, const Text& code) {
      return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    // Before each edit, entries that NormalWatchCode rejects are dropped from kept; this is how
    // "bad" disappears from saved in the list test.
    const auto clean = [&kept] {
      std::erase_if(kept, [](const Text& held) { return !NormalWatchCode(held); });
    };
    WatchStorage storage;
    storage.load = [&kept] { return kept; };
    // Adds only codes not yet kept, so a code repeated in one call or already stored is skipped.
    storage.add = [&kept, holds, clean](std::vector<Text> codes) {
      clean();
      for (const Text& code : codes) {
        if (!holds(kept, code)) kept.push_back(code);
      }
    };
    storage.remove = [&kept, holds, clean](std::vector<Text> codes) {
      clean();
      std::erase_if(kept, [&](const Text& code) { return holds(codes, code); });
    };
    // Removes the moved codes, then reinserts them before `before`, or at the end if std::find
    // does not find it. For example, {600519, 600000, 300750} with 300750 moved before 600519
    // becomes {300750, 600519, 600000}.
    storage.move = [&kept, holds, clean](std::vector<Text> codes, Text before) {
      clean();
      std::erase_if(kept, [&](const Text& code) { return holds(codes, code); });
      kept.insert(std::find(kept.begin(), kept.end(), before), codes.begin(), codes.end());
    };
    return storage;
  }

  QWidget page;
  WatchView view;
  ToldSource source;
  MarketSource* current = &source;
  std::vector<Text> saved;
  // Starts at Friday 10:00, inside trading hours for the status and timer cases.
  long long now = Friday(10, 0);
  // Host back-off left; the cases show 7200 as 8 秒 and 1500 as 2 秒, consistent with milliseconds
  // rounded up to seconds.
  std::int64_t backOff = 0;
  bool background = false;  // something else reads the refreshes
  struct Told {
    std::size_t quotes;
    std::vector<Text> asked;
    long long at;
    MarketSource* source;
  };
  std::vector<Told> told;  // what each refresh told its follower
  std::unique_ptr<WatchPanel> panel;
};

TEST(WatchStatus, SaysWhatARefreshGotAndWhenTheDataAreFrom) {
  // Monday is Friday 09:00 plus three days of 86400 seconds.
  const long long monday = Friday(9, 0) + 3 * 86400;
  const struct {
    const char* name;
    WatchOutcome outcome;
    const char8_t* text;
  } cases[] = {
      {"closed before any data", {false, false, 0, false, 10, 0, monday, 0}, u8"休市"},
      {"closed, data of an earlier day",
       {false, false, 0, false, 10, Friday(15, 0), monday, 0},
       u8"休市, 数据时间 2026-12-11 15:00:00"},
      {"some requests failed under a back-off",
       {true, true, 3, true, 5, Friday(10, 0), Friday(10, 0), 1500},
       u8"交易中, 每 5 秒刷新; 更新于 10:00:00; 部分请求失败; 3 只未更新; 实时源 退避 2 秒"},
      {"all failed, no back-off",
       {true, false, 2, true, 5, 0, Friday(10, 0), 0},
       u8"刷新失败, 各行保留上次数据"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Expected texts are UTF-8 literals converted to GBK before they are compared with
    // WatchStatusText.
    EXPECT_EQ(WatchStatusText(row.outcome), Utf8ToGbk(reinterpret_cast<const char*>(row.text)));
  }
}

// The first refresh is still sleeping inside Watch, so the second Refresh and the Tick both find
// it running and start nothing. Only after it finishes can Run make a second call.
TEST_F(Panel, ARefreshStillRunningIsNotStartedAgain) {
  Make({"600519", "000001"});
  source.answer = {{Quote("600519", 1, 1, now)}, {}, false};
  QCoro::Task<> first = panel->Refresh();
  EXPECT_TRUE(panel->Refreshing());
  panel->Refresh();
  panel->Tick();
  QCoro::waitFor(std::move(first));
  EXPECT_EQ(source.calls, 1);
  EXPECT_FALSE(panel->Refreshing());
  EXPECT_EQ(source.asked, (std::vector<Text>{"600519", "000001"}));
  Run();
  EXPECT_EQ(source.calls, 2);
}

TEST_F(Panel, TheStatusFollowsTheHoursAndWhatTheRefreshGot) {
  Make({"600519", "000001"});
  source.answer = {
      {Quote("600519", 1, 1, Friday(10, 0)), Quote("000001", 1, 1, Friday(10, 0))}, {}, false};
  Run();
  EXPECT_EQ(Status(), Gbk(u8"交易中, 每 10 秒刷新; 更新于 10:00:00"));
  // A reply lacking a code: the rest are updated, the missing one keeps its last figures.
  now = Friday(10, 1);
  source.answer = {{Quote("600519", 3, 1, Friday(10, 1))}, {}, false};
  Run();
  EXPECT_EQ(Status(), Gbk(u8"交易中, 每 10 秒刷新; 更新于 10:01:00; 1 只未更新"));
  // Row 1 is 000001, which is absent from this reply.
  EXPECT_EQ(view.Model().Rows()[1].state, WatchRow::State::kStale);
  // A failed refresh keeps every row as it was and names the host's back-off.
  backOff = 7200;
  source.answer = {{}, {}, true};
  Run();
  // 7200 ms of back-off is shown as 8 seconds.
  EXPECT_EQ(Status(), Gbk(u8"刷新失败, 各行保留上次数据; 实时源 退避 8 秒"));
  EXPECT_EQ(view.Model().Rows()[0].state, WatchRow::State::kFresh);
  // Row 0 keeps the change of 3 from the previous refresh and stays fresh.
  EXPECT_EQ(view.Model().Rows()[0].quote->changePercent, 3);
  // After the close the status gives the time of the last data.
  now = Friday(15, 40);
  source.answer = {
      {Quote("600519", 3, 1, Friday(15, 0)), Quote("000001", 1, 1, Friday(15, 0))}, {}, false};
  Run();
  EXPECT_EQ(Status(), Gbk(u8"休市, 数据时间 15:00:00"));
}

TEST_F(Panel, TheTimerRefreshesAVisibleOrFollowedPageInTradingHours) {
  Make({"600519"});
  // Each case sets visibility, whether something else follows the refreshes, and the hour. calls
  // is how many refreshes one Tick should start; in these cases 12:00 starts none.
  const struct {
    bool visible;
    bool followed;
    long long at;
    int calls;
  } cases[] = {
      {false, false, Friday(10, 0), 0}, {true, false, Friday(12, 0), 0},
      {true, false, Friday(10, 0), 1},  {true, false, Friday(14, 59), 1},
      {false, true, Friday(10, 0), 1},  // hidden, but rules read its figures
      {false, true, Friday(12, 0), 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.at);
    page.setVisible(row.visible);
    background = row.followed;
    now = row.at;
    source.calls = 0;
    told.clear();
    panel->Tick();
    // SettleQueries and a short sleep let a refresh started by Tick run to its end before the
    // count is read.
    testing::SettleQueries(1s);
    QCoro::waitFor(QCoro::sleepFor(5ms));
    EXPECT_EQ(source.calls, row.calls);
    ASSERT_EQ(told.size(), static_cast<std::size_t>(row.calls)) << "each refresh is told";
    if (row.calls > 0) {
      EXPECT_EQ(told[0].asked, std::vector<Text>{"600519"});
      EXPECT_EQ(told[0].at, row.at);
      EXPECT_EQ(told[0].source, current);
    }
  }
  // Returns to a hidden, unfollowed page at 20:00, so only Shown can start the refresh counted
  // next.
  background = false;
  page.hide();
  source.calls = 0;
  now = Friday(20, 0);
  panel->Shown();  // once when shown, whatever the hour
  QCoro::waitFor(QCoro::sleepFor(5ms));
  EXPECT_EQ(source.calls, 1);
}

// Whether Friday trades is read from the quotes' own dates: Thursday's quotes read after the
// auction has dated a trading day's mean a holiday (or a make-up working weekend).
TEST_F(Panel, TheQuotesOwnDateSaysWhetherTodayTrades) {
  // Thursday's close is one day of 86400 seconds before Friday's 15:00.
  const long long thursdayClose = Friday(15, 0) - 86400;
  const struct {
    const char* name;
    long long at;
    long long quoted;
    const char8_t* status;
    int tickCalls;  // a tick five minutes later
  } cases[] = {
      {"a trading day", Friday(10, 0), Friday(10, 0), u8"交易中, 每 10 秒刷新; 更新于 10:00:00", 1},
      {"a weekday holiday", Friday(10, 0), thursdayClose, u8"休市, 数据时间 2026-12-10 15:00:00",
       0},
      {"before the auction has dated the quotes: taken to trade", Friday(9, 20), thursdayClose,
       u8"交易中, 每 10 秒刷新; 更新于 09:20:00", 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A new panel for each case, so no earlier case's refresh affects this one's tick.
    Make({"600519"});
    page.setVisible(true);
    now = row.at;
    source.answer = {{Quote("600519", 1, 1, row.quoted)}, {}, false};
    Run();
    EXPECT_EQ(Status(), Utf8ToGbk(reinterpret_cast<const char*>(row.status)));
    source.calls = 0;
    // Five minutes after the first refresh, the tick refreshes only when that refresh's quote
    // dates showed the day as trading.
    now = row.at + 300;
    panel->Tick();
    testing::SettleQueries(1s);
    QCoro::waitFor(QCoro::sleepFor(5ms));
    EXPECT_EQ(source.calls, row.tickCalls);
  }
}

TEST_F(Panel, ListChangesAreKeptAndSaidOnTheStatus) {
  // "bad" fails NormalWatchCode, so the list holds only 600519.
  Make({"600519", "bad"});
  EXPECT_EQ(panel->List().Codes(), (std::vector<Text>{"600519"}));
  // The padded code is stored trimmed.
  panel->Add(" 000001 ");
  EXPECT_EQ(saved, (std::vector<Text>{"600519", "000001"}));
  EXPECT_EQ(view.Model().rowCount(), 2);
  panel->Add("600519");
  EXPECT_EQ(Status(), Gbk(u8"600519 已在自选股中"));
  // Codes with exchange prefixes are stored as bare codes. The second entry is reported as not a
  // code, and 600519 is already present, so 2 are counted as imported.
  panel->Import("sh600000\nnonsense\n600519\nsz300750\n");
  EXPECT_EQ(Status(), Gbk(u8"导入 2 只; 第 2 行不是股票代码: nonsense"));
  EXPECT_EQ(saved, (std::vector<Text>{"600519", "000001", "600000", "300750"}));
  // Export writes each code back with its exchange prefix, one per line.
  EXPECT_EQ(panel->ExportText(), "sh600519\nsz000001\nsh600000\nsz300750\n");
  // A text one byte over kMaxWatchFileBytes is refused whole, so the list stays at 4.
  panel->Import(std::string(kMaxWatchFileBytes + 1, '6'));
  EXPECT_EQ(saved.size(), 4u);
  view.高级表格_自选->selectRow(1);
  // Row 1 is 000001.
  panel->RemoveSelected();
  EXPECT_EQ(saved, (std::vector<Text>{"600519", "600000", "300750"}));
  // Moves the code at index 2 (300750) before index 0.
  panel->Move({2}, 0);
  EXPECT_EQ(saved, (std::vector<Text>{"300750", "600519", "600000"}));
}

// A refresh that is still asking ends when the page hides or the window reads another source:
// what it got is shown, the rest keeps its figures, marked stale.
TEST_F(Panel, ARunningRefreshEndsWhenThePageHidesOrTheSourceChanges) {
  // The second source that the middle case switches to.
  ToldSource other;
  const struct {
    const char* name;
    std::function<void()> happen;
    bool ends;
  } cases[] = {
      {"the page hid", [this] { panel->Stop(); }, true},
      {"the source changed, then the timer fired",
       [this, &other] {
         current = &other;
         panel->Tick();
       },
       true},
      {"the timer fired, same source", [this] { panel->Tick(); }, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    current = &source;
    Make({"600519", "000001", "300750"});
    source.hang = false;
    source.answer = {
        {Quote("600519", 1, 1, now), Quote("000001", 1, 1, now), Quote("300750", 1, 1, now)},
        {},
        false};
    // A first full refresh makes all three rows fresh, so the later stop shows which rows the
    // stopped refresh reached.
    Run();
    source.hang = true;
    // Only 600519 is in the partial answer, so rows 1 and 2 must turn stale when the hanging
    // refresh stops.
    source.answer = {{Quote("600519", 2, 1, now)}, {}, false};
    QCoro::Task<> refresh = panel->Refresh();
    QCoro::waitFor(QCoro::sleepFor(5ms));
    ASSERT_TRUE(panel->Refreshing());
    row.happen();
    QCoro::waitFor(QCoro::sleepFor(5ms));
    EXPECT_EQ(panel->Refreshing(), !row.ends);
    // A tick with the same source leaves the refresh running, so it is stopped here to let the
    // awaited task end.
    if (!row.ends) panel->Stop();
    QCoro::waitFor(std::move(refresh));
    EXPECT_FALSE(panel->Refreshing());
    const std::vector<WatchRow>& rows = view.Model().Rows();
    EXPECT_EQ(rows[0].state, WatchRow::State::kFresh);
    EXPECT_EQ(rows[0].quote->changePercent, 2);
    EXPECT_EQ(rows[1].state, WatchRow::State::kStale);
    EXPECT_EQ(rows[2].state, WatchRow::State::kStale);
    EXPECT_EQ(Status(), Gbk(u8"刷新已停止; 2 只未更新"));
    source.hang = false;
  }
}

TEST_F(Panel, AFullListRefusesMoreWithAClearMessage) {
  std::vector<Text> full;
  // Fills the list to exactly kMaxWatchedCodes with six-digit codes counting up from 300000.
  for (std::size_t i = 0; i < kMaxWatchedCodes; ++i) full.push_back(std::to_string(300000 + i));
  Make(full);
  panel->Add("600519");
  EXPECT_EQ(Status(), Gbk(u8"自选股已满 500 只, 请先删除一些再加入 600519"));
  panel->Import("600519\n000001\n");
  // Import also refuses at the limit and counts 0.
  EXPECT_EQ(Status(), Gbk(u8"导入 0 只; 已满 500 只, 其余未导入"));
  EXPECT_EQ(saved.size(), kMaxWatchedCodes);
}

}  // namespace
}  // namespace zembrin
