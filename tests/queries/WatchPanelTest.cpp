// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist page: its model's rows, texts, colours and sort, the panel's list, import and
// refresh against a source that answers as told, and the live source against the simulator.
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
#include "sim/SimServer.h"
#include "sources/ClassicSource.h"
#include "sources/LiveMarketSource.h"
#include "sources/WatchSource.h"
#include "sources/WindowStore.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using namespace std::chrono_literals;

WatchQuote Quote(const char* code, double change, double mainNet, long long time) {
  WatchQuote quote;
  quote.code = code;
  quote.name = Gbk(u8"测试");
  quote.price = 10;
  quote.changePercent = change;
  quote.mainNet = mainNet;
  quote.mainPercent = mainNet / 1e6;
  quote.time = time;
  return quote;
}

QString Cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole) {
  return model.data(model.index(row, column), role).toString();
}

// Friday 2026-12-11, China time.
long long Friday(int hour, int minute) {
  return 1796918400LL + hour * 3600LL + minute * 60LL;  // 2026-12-11 00:00 +08:00
}

TEST(WatchModelRows, FreshStaleAndUnknownRowsSayWhatTheyShow) {
  WatchModel model;
  const std::vector<Text> codes = {"600519", "000001", "300750", "920001"};
  model.SetCodes(codes);
  model.Apply({{Quote("600519", 1.5, 2e6, Friday(10, 0)), Quote("000001", -2, -3e6, Friday(10, 0))},
               {"920001"},
               false},
              codes, Friday(10, 0));
  model.Apply({{Quote("600519", 2.5, 4e6, Friday(10, 1))}, {}, false}, codes, Friday(10, 1));
  const std::vector<WatchRow>& rows = model.Rows();
  EXPECT_EQ(rows[0].state, WatchRow::State::kFresh);
  EXPECT_EQ(rows[1].state, WatchRow::State::kStale);    // answered before, not now
  EXPECT_EQ(rows[2].state, WatchRow::State::kUnknown);  // never answered
  EXPECT_EQ(rows[3].state, WatchRow::State::kUnknown);  // refused by the service
  EXPECT_EQ(Cell(model, 0, WatchModel::kChangePercent), QStringLiteral("2.50%"));
  EXPECT_EQ(Cell(model, 0, WatchModel::kMainNet), QStringLiteral("400.00"));  // 万元
  EXPECT_EQ(Cell(model, 0, WatchModel::kTime), QStringLiteral("10:01:00"));
  // A stale row keeps its figures and its own time, greyed, and says so.
  EXPECT_EQ(Cell(model, 1, WatchModel::kChangePercent), QStringLiteral("-2.00%"));
  EXPECT_EQ(Cell(model, 1, WatchModel::kTime), QStringLiteral("10:00:00"));
  EXPECT_TRUE(Cell(model, 1, 0, Qt::ToolTipRole).contains(QStringLiteral("10:00:00")));
  EXPECT_EQ(model.data(model.index(1, 3), Qt::ForegroundRole).value<QColor>(),
            ColourToQColor(kUnchangedColour));
  for (int row : {2, 3}) {
    EXPECT_EQ(Cell(model, row, WatchModel::kCode), QString::fromLatin1(codes[row].c_str()));
    EXPECT_EQ(Cell(model, row, WatchModel::kPrice), QStringLiteral("--"));
    EXPECT_FALSE(Cell(model, row, 0, Qt::ToolTipRole).isEmpty());
  }
  EXPECT_EQ(model.data(model.index(0, WatchModel::kPrice), Qt::ForegroundRole).value<QColor>(),
            ColourToQColor(kRisingColour));
  EXPECT_EQ(model.NewestTime(), Friday(10, 1));
  // A failed request says nothing of a code never answered; one answered before goes stale.
  model.SetCodes({"600519", "000001", "600000"});
  model.Apply({{}, {}, true}, {"600519", "600000"}, Friday(10, 2));
  EXPECT_EQ(model.Rows()[0].state, WatchRow::State::kStale);
  EXPECT_EQ(model.Rows()[2].state, WatchRow::State::kWaiting);
  EXPECT_EQ(Cell(model, 2, WatchModel::kPrice), QString());
  // Rows keep their figures when the list is reordered.
  model.SetCodes({"000001", "600519"});
  EXPECT_EQ(Cell(model, 1, WatchModel::kChangePercent), QStringLiteral("2.50%"));
}

TEST(WatchModelRows, ColumnsSortByTheirNumbersNotTheirTexts) {
  WatchModel model;
  const std::vector<Text> codes = {"600000", "600001", "600002", "600003"};
  model.SetCodes(codes);
  // As texts "-5.00" < "10.00" < "200.00" < "9.00"; as numbers the empty one goes first.
  model.Apply(
      {{Quote("600000", 9, 9e4, 1), Quote("600001", 200, -5e4, 1), Quote("600002", -5, 2e6, 1)},
       {},
       false},
      codes, Friday(15, 30));
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.setSortRole(WatchModel::kSortRole);
  const struct {
    int column;
    std::vector<const char*> order;
  } cases[] = {
      {WatchModel::kChangePercent, {"600003", "600002", "600000", "600001"}},
      {WatchModel::kMainNet, {"600003", "600001", "600000", "600002"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.column);
    proxy.sort(row.column, Qt::AscendingOrder);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Cell(proxy, i, WatchModel::kCode), QString::fromLatin1(row.order[i]));
    }
  }
}

TEST(WatchModelRows, ADropAsksTheListToMoveTheDraggedRows) {
  WatchModel model;
  model.SetCodes({"600000", "600001", "600002"});
  std::vector<std::size_t> moved;
  std::size_t before = 99;
  model.SetMoveHandler([&](std::vector<std::size_t> rows, std::size_t at) {
    moved = std::move(rows);
    before = at;
  });
  std::unique_ptr<QMimeData> data(model.mimeData({model.index(2, 0), model.index(0, 0)}));
  EXPECT_TRUE(model.dropMimeData(data.get(), Qt::CopyAction, 1, 0, {}));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(moved, (std::vector<std::size_t>{2, 0}));
  EXPECT_EQ(before, 1u);
  // Another program's drop, or rows that are not there, move nothing.
  QMimeData foreign;
  foreign.setText(QStringLiteral("600519"));
  EXPECT_FALSE(model.dropMimeData(&foreign, Qt::CopyAction, 0, 0, {}));
  QMimeData junk;
  junk.setData(model.mimeTypes().front(), "7,-1,x");
  EXPECT_FALSE(model.dropMimeData(&junk, Qt::CopyAction, 0, 0, {}));
}

// Answers each refresh with what the test set, after one turn of the event loop.
class ToldSource final : public MarketSource {
 public:
  const Text& StatusName() const override { return name_; }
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
  QCoro::Task<WatchBatch> Watch(std::vector<Text> codes, std::stop_token stop) override {
    ++calls;
    asked = codes;
    co_await QCoro::sleepFor(1ms);
    // A source asking code after code: what it reached before the stop, once it is stopped.
    while (hang && !stop.stop_requested()) co_await QCoro::sleepFor(1ms);
    co_return answer;
  }

  int calls = 0;
  std::vector<Text> asked;
  WatchBatch answer;
  bool hang = false;

 private:
  Text name_;
};

class Panel : public ::testing::Test {
 protected:
  Panel() : view(&page) {}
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
      told.push_back({batch.quotes.size(), asked, at, &answered});
    };
    panel = std::make_unique<WatchPanel>(view, std::move(options));
  }
  void Run() { QCoro::waitFor(panel->Refresh()); }
  Text Status() const { return view.Status(); }

  // Edits applied to `kept` as the store applies them, which writes back no junk it holds.
  static WatchStorage KeptIn(std::vector<Text>& kept) {
    const auto holds = [](const std::vector<Text>& codes, const Text& code) {
      return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    const auto clean = [&kept] {
      std::erase_if(kept, [](const Text& held) { return !NormalWatchCode(held); });
    };
    WatchStorage storage;
    storage.load = [&kept] { return kept; };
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
  long long now = Friday(10, 0);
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
    EXPECT_EQ(WatchStatusText(row.outcome), Utf8ToGbk(reinterpret_cast<const char*>(row.text)));
  }
}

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
  EXPECT_EQ(view.Model().Rows()[1].state, WatchRow::State::kStale);
  // A failed refresh keeps every row as it was and names the host's back-off.
  backOff = 7200;
  source.answer = {{}, {}, true};
  Run();
  EXPECT_EQ(Status(), Gbk(u8"刷新失败, 各行保留上次数据; 实时源 退避 8 秒"));
  EXPECT_EQ(view.Model().Rows()[0].state, WatchRow::State::kFresh);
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
    Make({"600519"});
    page.setVisible(true);
    now = row.at;
    source.answer = {{Quote("600519", 1, 1, row.quoted)}, {}, false};
    Run();
    EXPECT_EQ(Status(), Utf8ToGbk(reinterpret_cast<const char*>(row.status)));
    source.calls = 0;
    now = row.at + 300;
    panel->Tick();
    testing::SettleQueries(1s);
    QCoro::waitFor(QCoro::sleepFor(5ms));
    EXPECT_EQ(source.calls, row.tickCalls);
  }
}

TEST_F(Panel, ListChangesAreKeptAndSaidOnTheStatus) {
  Make({"600519", "bad"});
  EXPECT_EQ(panel->List().Codes(), (std::vector<Text>{"600519"}));
  panel->Add(" 000001 ");
  EXPECT_EQ(saved, (std::vector<Text>{"600519", "000001"}));
  EXPECT_EQ(view.Model().rowCount(), 2);
  panel->Add("600519");
  EXPECT_EQ(Status(), Gbk(u8"600519 已在自选股中"));
  panel->Import("sh600000\nnonsense\n600519\nsz300750\n");
  EXPECT_EQ(Status(), Gbk(u8"导入 2 只; 第 2 行不是股票代码: nonsense"));
  EXPECT_EQ(saved, (std::vector<Text>{"600519", "000001", "600000", "300750"}));
  EXPECT_EQ(panel->ExportText(), "sh600519\nsz000001\nsh600000\nsz300750\n");
  panel->Import(std::string(kMaxWatchFileBytes + 1, '6'));
  EXPECT_EQ(saved.size(), 4u);
  view.高级表格_自选->selectRow(1);
  panel->RemoveSelected();
  EXPECT_EQ(saved, (std::vector<Text>{"600519", "600000", "300750"}));
  panel->Move({2}, 0);
  EXPECT_EQ(saved, (std::vector<Text>{"300750", "600519", "600000"}));
}

// A refresh that is still asking ends when the page hides or the window reads another source:
// what it got is shown, the rest keeps its figures, marked stale.
TEST_F(Panel, ARunningRefreshEndsWhenThePageHidesOrTheSourceChanges) {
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
    Run();
    source.hang = true;
    source.answer = {{Quote("600519", 2, 1, now)}, {}, false};
    QCoro::Task<> refresh = panel->Refresh();
    QCoro::waitFor(QCoro::sleepFor(5ms));
    ASSERT_TRUE(panel->Refreshing());
    row.happen();
    QCoro::waitFor(QCoro::sleepFor(5ms));
    EXPECT_EQ(panel->Refreshing(), !row.ends);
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
  for (std::size_t i = 0; i < kMaxWatchedCodes; ++i) full.push_back(std::to_string(300000 + i));
  Make(full);
  panel->Add("600519");
  EXPECT_EQ(Status(), Gbk(u8"自选股已满 500 只, 请先删除一些再加入 600519"));
  panel->Import("600519\n000001\n");
  EXPECT_EQ(Status(), Gbk(u8"导入 0 只; 已满 500 只, 其余未导入"));
  EXPECT_EQ(saved.size(), kMaxWatchedCodes);
}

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
