// SPDX-License-Identifier: GPL-3.0-or-later
// A whole window with the local store, in live mode against the in-process simulator: a query
// fills the store; once the simulator stops the same query shows the stored rows marked
// offline, with no message box, and so does a restarted window; the classic sites never write
// the store; and a window without the store runs live mode as before.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <filesystem>
#include <memory>

#include "shell/Handlers.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FlowResults.h"
#include "tests/support/FormFixture.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Builds the live hosts as if kLiveAllVariable alone were set to the simulator's host:port, so
// every live service is sent to the in-process simulator.
live::LiveHosts SimulatedLiveHosts(const std::string& hostPort) {
  return live::ReadLiveHosts(
             [&](std::string_view name) -> std::optional<Text> {
               if (name == live::kLiveAllVariable) return hostPort;
               return std::nullopt;
             },
             LiveBaseOf)
      .hosts;
}

// The window as main() binds it, with a store of its own; several may share one store file.
struct BoundWindow {
  // The fetcher is made before the pages, because the pages hold a reference to it; the handlers
  // are then bound and the source label drawn.
  BoundWindow(MainForm& form, QueryState& state, const SiteSettings& sites,
              const std::string& hostPort, DataSource chosen, WindowStore* store)
      : source(chosen, nullptr) {
    fetcher.emplace(SimulatedLiveHosts(hostPort), testing::SteppedClock(pace));
    pages.emplace(form, state, source, sites, *fetcher, store);
    OnMainWindowCreated(form, *pages);
    source.Show(form, state.status);
  }
  // Graphics are stopped before any member is destroyed; members then go in reverse order, pages
  // first.
  ~BoundWindow() { pages->StopGraphics(); }

  LiveMillis pace = 0;
  std::optional<LiveFetcher> fetcher;
  SourceSwitch source;
  std::optional<WindowPages> pages;  // after the fetcher, whose sinks it clears
};

class StoredWindow : public testing::FormWithSimulator {
 protected:
  // mkdtemp replaces the XXXXXX in the pattern's own buffer, so after the check the string holds
  // the new folder's name.
  void SetUp() override {
    FormWithSimulator::SetUp();
    std::string pattern = ::testing::TempDir() + "zembrin-stored-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  // The window goes before the store because it holds the store's raw pointer; the folder is
  // removed last, with errors ignored.
  void TearDown() override {
    window.reset();
    store.reset();
    FormWithSimulator::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::string StorePath() const { return folder + "/market.sqlite"; }
  std::unique_ptr<WindowStore> MakeStore(bool enabled = true) {
    WindowStoreOptions options;
    // This fixed time sets the date and the fetch time that the offline caption and tooltip show
    // later.
    options.now = [] { return store::ChinaSeconds(2026, 12, 11, 14, 0); };  // in session
    // With enabled false no file appears at StorePath, as the last test checks.
    return std::make_unique<WindowStore>(store::StoreLocation{enabled, StorePath(), {}}, options);
  }
  void Bind(DataSource chosen, bool storeEnabled = true) {
    store = MakeStore(storeEnabled);
    window = std::make_unique<BoundWindow>(form, state, sites, simulator.HostPort(), chosen,
                                           store.get());
  }
  long long StoredRows(const char* table) {
    // Flush first, so the rows the store holds are in the file that the separate raw connection
    // counts.
    store->Flush();
    store::RawConnection raw(StorePath());
    return raw.Integer(std::string("SELECT count(*) FROM ") + table);
  }
  // Selects the combo item whose value equals days; the assert fails when no item matched.
  void ChooseDays(int days) {
    for (int i = 0; i < form.组合框1.ItemCount(); ++i) {
      if (form.组合框1.ItemValue(i) == days) form.组合框1.SetCurrentSelection(i);
    }
    ASSERT_EQ(form.组合框1.ItemValue(form.组合框1.CurrentSelection()), days);
  }

  std::string folder;
  std::unique_ptr<WindowStore> store;
  std::unique_ptr<BoundWindow> window;
};

TEST_F(StoredWindow, AStoppedSimulatorLeavesTheStoredRowsMarkedOfflineAlsoAfterARestart) {
  Bind(DataSource::kLive);
  TypeCode("600000");
  ChooseDays(250);
  QCoro::waitFor(OnQueryClicked(form, state, *window->pages));
  ASSERT_TRUE(dialogs.messages.empty());
  // Row 0 is the header; the day rows start at row 1, and the final row is not a day, as the
  // restarted ten-day query shows with its fixed caption in row 11.
  const int rowMatches = form.高级表格.RowCount() - 1;
  ASSERT_GE(rowMatches, 100) << "every day the service sent";
  const Text newest = form.高级表格.CellText(1, 0);
  const Text oldest = form.高级表格.CellText(rowMatches - 1, 0);
  const Text oldestNet = form.高级表格.CellText(rowMatches - 1, 9);
  EXPECT_EQ(newest, testing::kFixtureDate);
  // The store holds one row for each day shown, the final non-day row not counted.
  EXPECT_EQ(StoredRows("flow_days"), rowMatches - 1);

  simulator.Stop();
  // With the grid emptied and the simulator down, any rows that appear next can only come from the
  // store.
  testing::EmptyFlowGrid(form);
  ASSERT_EQ(form.高级表格.CellText(1, 0), "");
  QCoro::waitFor(OnQueryClicked(form, state, *window->pages));
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
  EXPECT_EQ(form.高级表格.CellText(1, 0), newest);
  EXPECT_EQ(form.高级表格.CellText(rowMatches - 1, 0), oldest);
  EXPECT_EQ(form.高级表格.CellText(rowMatches - 1, 9), oldestNet);
  // The live hosts are paused too; the pause is named after the offline mark, never over it.
  EXPECT_EQ(form.标签_通道显示.Caption().rfind(Gbk(u8"离线 截至 2026-12-11 · 退避 "), 0), 0u)
      << form.标签_通道显示.Caption();
  // The tooltip's time comes from options.now, not from the clock.
  EXPECT_EQ(form.标签_通道显示.ToolTip(), Gbk(u8"数据获取于 2026-12-11 14:00:00"));

  // A restarted window, the simulator still down, reads the same file.
  window.reset();
  // The store goes after the window that points to it, so the file is closed before the restart
  // reopens it.
  store.reset();
  MainForm restarted;
  testing::RecordingDialogs restartedDialogs;
  restarted.SetDialogs(&restartedDialogs);
  // A new store on the same file: the only link between the two windows is what was written to
  // disk.
  auto restartedStore = MakeStore();
  {
    QueryState restartedState;
    BoundWindow again(restarted, restartedState, sites, simulator.HostPort(), DataSource::kLive,
                      restartedStore.get());
    restarted.编辑框_股票代码.SetContent("600000");
    restarted.组合框1.SetCurrentSelection(2);  // 10 days
    QCoro::waitFor(OnQueryClicked(restarted, restartedState, *again.pages));
    EXPECT_TRUE(restartedDialogs.messages.empty());
    EXPECT_EQ(restarted.高级表格.CellText(1, 0), newest);
    // Ten days fill rows 1 to 10, and row 11 holds the fixed caption.
    EXPECT_EQ(restarted.高级表格.CellText(11, 0), Gbk(u8"数据总汇 "));
    EXPECT_EQ(restarted.标签_通道显示.Caption().rfind(Gbk(u8"离线 截至 2026-12-11"), 0), 0u);
  }
  // restartedDialogs was declared after restarted and so is destroyed first; detaching here leaves
  // the form no pointer to it.
  restarted.SetDialogs(nullptr);
}

TEST_F(StoredWindow, TheClassicSitesNeverWriteTheStore) {
  Bind(DataSource::kClassic);
  TypeCode("600000");
  // The classic source offers six day choices.
  ASSERT_EQ(form.组合框1.ItemCount(), 6);
  // Every queried page must leave all four tables empty.
  for (const int page : {0, 1, 3, 4}) {
    form.高级选择夹1.SetCurrentPage(page);
    QCoro::waitFor(OnQueryClicked(form, state, *window->pages));
  }
  EXPECT_FALSE(form.高级表格.CellText(1, 0).empty()) << "the classic query ran";
  for (const char* table : {"flow_days", "holder_counts", "holder_classes", "sector_rankings"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(StoredRows(table), 0);
  }
}

TEST_F(StoredWindow, LivePagesAreSavedAfterTheirFetches) {
  Bind(DataSource::kLive);
  TypeCode("600000");
  // Together the three live pages must put rows into all four tables.
  for (const int page : {1, 3, 4}) {
    form.高级选择夹1.SetCurrentPage(page);
    QCoro::waitFor(OnQueryClicked(form, state, *window->pages));
  }
  EXPECT_TRUE(dialogs.messages.empty());
  for (const char* table : {"flow_days", "holder_counts", "holder_classes", "sector_rankings"}) {
    SCOPED_TRACE(table);
    EXPECT_GT(StoredRows(table), 0);
  }
}

TEST_F(StoredWindow, WithoutTheStoreLiveModeRunsAsBefore) {
  // No store, so the file must never be created.
  Bind(DataSource::kLive, false);
  TypeCode("600000");
  QCoro::waitFor(OnQueryClicked(form, state, *window->pages));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.高级表格.CellText(1, 0), testing::kFixtureDate);
  EXPECT_FALSE(std::filesystem::exists(StorePath()));

  // With no store to fall back on, a stopped simulator gives one message box and no offline
  // caption.
  simulator.Stop();
  QCoro::waitFor(OnQueryClicked(form, state, *window->pages));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, Gbk(u8"数据链接失败,请稍后重试"));
  EXPECT_NE(form.标签_通道显示.Caption(), Gbk(u8"离线 截至 2026-12-11"));
}

}  // namespace
}  // namespace zembrin
