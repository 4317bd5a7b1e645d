// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist page in a whole live window against the simulator: codes added from the first
// page, the page refreshed when it is shown, a row opened on the first page, and the list kept
// in the store across a restart of the page.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <sys/stat.h>
#include <QAction>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "components/QtBridge.h"
#include "queries/WatchPanel.h"
#include "shell/Handlers.h"
#include "shell/RealEntryPoints.h"
#include "shell/SourceSwitch.h"
#include "shell/WatchPage.h"
#include "sources/LiveFetch.h"
#include "sources/LiveMarketSource.h"
#include "sources/WindowStore.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

class WatchWindow : public testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    ASSERT_TRUE(folder.isValid());
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(now));
    BindRealEntryPoints(entries, form, state, sites);
    BindLiveSource(entries, form, state, source, sites, *fetcher);
    OnMainWindowCreated(form, entries);
    OpenPage();
  }
  void TearDown() override {
    testing::SettleQueries();
    page.reset();
    store.reset();
    entries.StopGraphics();
    FormWithSimulator::TearDown();
  }
  void OpenPage() {
    page.reset();
    store.reset();
    store = std::make_unique<WindowStore>(store::StoreLocation{
        true, folder.filePath(QStringLiteral("market.sqlite")).toStdString(), {}});
    page = std::make_unique<WatchPage>(form, state, entries, source, sites, *fetcher, store.get(),
                                       &settings);
  }
  void AddShownCode() {
    auto* shortcut = form.窗口.Widget()->findChild<QShortcut*>();
    ASSERT_NE(shortcut, nullptr);
    ASSERT_EQ(shortcut->key(), QKeySequence(Qt::CTRL | Qt::Key_D));
    Q_EMIT shortcut->activated();
  }
  QAction* GridAction() {
    for (QAction* action : form.高级表格.Widget()->actions()) {
      if (action->text().startsWith(Utf8ToQString(u8"加入自选"))) return action;
    }
    return nullptr;
  }

  QTemporaryDir folder;
  QSettings settings{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
  LiveMillis now = 0;
  std::optional<LiveFetcher> fetcher;
  SourceSwitch source{DataSource::kLive, nullptr};
  EntryPoints entries;
  std::unique_ptr<WindowStore> store;
  std::unique_ptr<WatchPage> page;
};

TEST_F(WatchWindow, CodesFromTheFirstPageAreShownAndOpenedAgain) {
  ASSERT_GE(page->PageIndex(), 0);
  EXPECT_EQ(form.高级选择夹1.PageCaption(page->PageIndex()), Gbk(u8"自选股"));
  TypeCode("600519");
  AddShownCode();
  TypeCode("000001");
  ASSERT_NE(GridAction(), nullptr);
  GridAction()->trigger();
  EXPECT_EQ(page->Panel().List().Codes(), (std::vector<Text>{"600519", "000001"}));

  form.Show();
  form.高级选择夹1.SetCurrentPage(page->PageIndex());
  testing::SettleQueries();
  const QAbstractItemModel* grid = page->View().高级表格_自选->model();
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->index(0, WatchModel::kName).data().toString(), Utf8ToQString(u8"贵州茅台"));
  EXPECT_NE(grid->index(1, WatchModel::kMainNet).data().toString(), QStringLiteral("--"));

  const QModelIndex second = grid->index(1, WatchModel::kPrice);
  Q_EMIT page->View().高级表格_自选->doubleClicked(second);
  testing::SettleQueries();
  EXPECT_EQ(form.高级选择夹1.CurrentPage(), 0);
  EXPECT_EQ(form.编辑框_股票代码.Content(), "000001");
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"平安银行"));
}

TEST_F(WatchWindow, TheListAndTheIntervalOutliveThePage) {
  TypeCode("sz300750");
  AddShownCode();
  page->Panel().SetInterval(30);
  store->Flush();
  OpenPage();
  EXPECT_EQ(page->Panel().List().Codes(), (std::vector<Text>{"300750"}));
  EXPECT_EQ(page->Panel().IntervalSeconds(), 30);
}

// A refresh hanging on a silent service ends when the page is left.
TEST_F(WatchWindow, LeavingThePageEndsItsRefresh) {
  TypeCode("600519");
  AddShownCode();
  ASSERT_TRUE(simulator.SetFault("livepush", "delay", 600000));
  form.Show();
  form.高级选择夹1.SetCurrentPage(page->PageIndex());
  QCoreApplication::processEvents();
  ASSERT_TRUE(page->Panel().Refreshing());  // shown: its request waits on the silent service
  form.高级选择夹1.SetCurrentPage(0);
  testing::SettleQueries();
  EXPECT_FALSE(page->Panel().Refreshing());
  EXPECT_EQ(page->View().Status(), Gbk(u8"刷新已停止"));
}

// Two windows, each with its own connections to one store file, edit the list in turn: every
// edit stays, and each window shows the other's at its next refresh.
class TwoWatchWindows : public testing::FormWithSimulator {
 protected:
  struct Window {
    Window(const std::string& file, QSettings& settings, MarketSource& source)
        : store(store::StoreLocation{true, file, {}}), view(&page) {
      WatchPanelOptions options;
      options.source = [&source]() -> MarketSource& { return source; };
      options.storage = WatchStorageOf(&store, settings);
      panel = std::make_unique<WatchPanel>(view, std::move(options));
    }
    WindowStore store;
    QWidget page;
    WatchView view;
    std::unique_ptr<WatchPanel> panel;
  };
  void SetUp() override {
    FormWithSimulator::SetUp();
    ASSERT_TRUE(folder.isValid());
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(now));
    live.emplace(*fetcher, nullptr);
  }
  std::string File() const {
    return folder.filePath(QStringLiteral("market.sqlite")).toStdString();
  }

  QTemporaryDir folder;
  QSettings settings{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
  LiveMillis now = 0;
  std::optional<LiveFetcher> fetcher;
  std::optional<LiveMarketSource> live;
};

TEST_F(TwoWatchWindows, BothKeepTheirEdits) {
  Window windows[] = {{File(), settings, *live}, {File(), settings, *live}};
  const struct {
    const char* name;
    int window;
    std::function<void(WatchPanel&, WatchView&)> edit;
    std::vector<Text> kept;
  } steps[] = {
      {"first adds", 0, [](WatchPanel& p, WatchView&) { p.Add("600519"); }, {"600519"}},
      {"second, which has not seen it, adds",
       1,
       [](WatchPanel& p, WatchView&) { p.Add("000001"); },
       {"600519", "000001"}},
      {"second imports",
       1,
       [](WatchPanel& p, WatchView&) { p.Import("300750\n600036\n"); },
       {"600519", "000001", "300750", "600036"}},
      {"first moves its only row to the end",
       0,
       [](WatchPanel& p, WatchView&) { p.Move({0}, 1); },
       {"000001", "300750", "600036", "600519"}},
      {"second removes its first row",
       1,
       [](WatchPanel& p, WatchView& v) {
         v.高级表格_自选->selectRow(0);
         p.RemoveSelected();
       },
       {"300750", "600036", "600519"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    Window& window = windows[step.window];
    step.edit(*window.panel, window.view);
    window.store.Flush();
    ASSERT_NE(windows[1 - step.window].store.Reader(), nullptr);
    EXPECT_EQ(windows[1 - step.window].store.Reader()->LoadWatchList().value, step.kept);
  }
  for (Window& window : windows) {
    QCoro::waitFor(window.panel->Refresh());
    EXPECT_EQ(window.panel->List().Codes(), steps[std::size(steps) - 1].kept);
    EXPECT_EQ(window.view.Model().rowCount(), 3);
  }
}

// Without a store that takes writes the page keeps the settings' copy, and says so on its status
// whatever else it says.
TEST_F(TwoWatchWindows, APageWithoutTheStoreNamesTheListItShows) {
  const std::string notSqlite = folder.filePath(QStringLiteral("notes.txt")).toStdString();
  {
    std::ofstream out(notSqlite);
    out << "my own notes\n";
  }
  const struct {
    const char* name;
    std::optional<std::string> file;  // none: no store at all
    bool inStore;
  } cases[] = {
      {"no store", std::nullopt, false},
      {"a file that is no store", notSqlite, false},
      {"the store", File(), true},
  };
  const Text note = Gbk(u8"设置中的自选股");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    settings.remove(QStringLiteral("watchlist/codes"));
    std::optional<WindowStore> store;
    if (row.file) store.emplace(store::StoreLocation{true, *row.file, {}});
    QWidget page;
    WatchView view(&page);
    WatchPanelOptions options;
    options.source = [this]() -> MarketSource& { return *live; };
    options.storage = WatchStorageOf(store ? &*store : nullptr, settings);
    WatchPanel panel(view, std::move(options));
    panel.Add("600519");
    if (store) store->Flush();
    const Text status = view.Status();
    EXPECT_EQ(status.starts_with(JoinTexts(note, "; ")), !row.inStore) << GbkToUtf8(status);
    EXPECT_NE(status.find(Gbk(u8"已加入自选股: 600519")), Text::npos);
    EXPECT_EQ(settings.value(QStringLiteral("watchlist/codes")).toStringList(),
              row.inStore ? QStringList() : QStringList{QStringLiteral("600519")});
    if (row.inStore) {
      EXPECT_EQ(store->Reader()->LoadWatchList().value, std::vector<Text>{"600519"});
    }
  }
}

// The menu's import and export once a file is chosen: a FIFO or a folder is refused at once,
// and every outcome is said.
TEST_F(TwoWatchWindows, ImportAndExportSayWhatCameOfThem) {
  const auto path = [this](const char* name) {
    return folder.filePath(QString::fromUtf8(name)).toStdString();
  };
  {
    std::ofstream(path("list.txt")) << "sh600519\r\n000001\r\n";
    std::ofstream(path("huge.txt")) << std::string(kMaxWatchFileBytes + 1, '6');
    std::ofstream(path("old.txt")) << "old\n";
  }
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(path("folder"));
  QWidget page;
  WatchView view(&page);
  WatchPanelOptions options;
  options.source = [this]() -> MarketSource& { return *live; };
  WatchPanel panel(view, std::move(options));
  const struct {
    const char* name;
    std::function<void()> run;
    const char8_t* said;  // the status, or its beginning
  } cases[] = {
      {"a list", [&] { ImportWatchFile(panel, path("list.txt")); }, u8"导入 2 只"},
      {"a FIFO", [&] { ImportWatchFile(panel, path("fifo")); }, u8"不是普通文件, 未导入"},
      {"a folder", [&] { ImportWatchFile(panel, path("folder")); }, u8"不是普通文件, 未导入"},
      {"nothing there", [&] { ImportWatchFile(panel, path("absent.txt")); }, u8"无法打开文件: "},
      {"too large", [&] { ImportWatchFile(panel, path("huge.txt")); }, u8"文件太大, 不是代码列表"},
      {"export to a new file", [&] { ExportWatchFile(panel, path("out.txt")); }, u8"已导出 2 只"},
      {"export over a file", [&] { ExportWatchFile(panel, path("old.txt")); }, u8"已导出 2 只"},
      {"export into no folder", [&] { ExportWatchFile(panel, path("none/out.txt")); },
       u8"导出失败, 文件未改动: "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    view.ShowStatus({});
    row.run();
    EXPECT_TRUE(view.Status().starts_with(Gbk(row.said))) << GbkToUtf8(view.Status());
  }
  EXPECT_EQ(panel.List().Codes(), (std::vector<Text>{"600519", "000001"}));
  for (const char* written : {"out.txt", "old.txt"}) {
    std::ifstream in(path(written));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "sh600519\nsz000001\n");
  }
}

}  // namespace
}  // namespace zembrin
