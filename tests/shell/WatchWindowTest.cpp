// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist page of the workspace beside a whole live main window against the simulator:
// codes added from the main window's first page, the page refreshed when it is shown, a row
// opened on the main window's first page, and the list kept in the store across a restart.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <sys/stat.h>
#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include <QTabWidget>
#include "components/QtBridge.h"
#include "components/WorkspaceWindow.h"
#include "queries/WatchPanel.h"
#include "shell/Handlers.h"
#include "shell/Settings.h"
#include "shell/SourceSwitch.h"
#include "shell/WatchPage.h"
#include "shell/WindowPages.h"
#include "shell/Workspace.h"
#include "sources/LiveFetch.h"
#include "sources/LiveMarketSource.h"
#include "sources/WindowStore.h"
#include "tests/shell/WorkspaceFixture.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

class WatchWindow : public testing::WorkspaceWithSimulator {
 protected:
  void OpenPage() { OpenWorkspace(); }
  QShortcut* MainWindowShortcut(const QKeySequence& keys) {
    for (QShortcut* shortcut : form.窗口.Widget()->findChildren<QShortcut*>()) {
      if (shortcut->key() == keys) return shortcut;
    }
    return nullptr;
  }
  void AddShownCode() {
    QShortcut* shortcut = MainWindowShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    ASSERT_NE(shortcut, nullptr);
    Q_EMIT shortcut->activated();
  }
  WatchPage* Page() { return &workspace->Watch(); }
  // The workspace shown with its watchlist page chosen.
  void ShowWatchPage() {
    workspace->Open();
    workspace->Window().Tabs()->setCurrentIndex(0);
  }
  QAction* GridAction() {
    for (QAction* action : form.高级表格.Widget()->actions()) {
      if (action->text().startsWith(Utf8ToQString(u8"加入自选"))) return action;
    }
    return nullptr;
  }
};

TEST_F(WatchWindow, CodesFromTheFirstPageAreShownAndOpenedAgain) {
  TypeCode("600519");
  AddShownCode();
  TypeCode("000001");
  ASSERT_NE(GridAction(), nullptr);
  GridAction()->trigger();
  EXPECT_EQ(Page()->Panel().List().Codes(), (std::vector<Text>{"600519", "000001"}));
  EXPECT_FALSE(workspace->Window().isVisible()) << "adding opens no window";

  form.Show();
  ShowWatchPage();
  EXPECT_EQ(workspace->Window().Tabs()->tabText(0), Utf8ToQString(u8"自选股"));
  testing::SettleQueries();
  const QAbstractItemModel* grid = Page()->View().高级表格_自选->model();
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->index(0, WatchModel::kName).data().toString(), Utf8ToQString(u8"贵州茅台"));
  EXPECT_NE(grid->index(1, WatchModel::kMainNet).data().toString(), QStringLiteral("--"));

  const QModelIndex second = grid->index(1, WatchModel::kPrice);
  Q_EMIT Page()->View().高级表格_自选->doubleClicked(second);
  testing::SettleQueries();
  EXPECT_EQ(form.高级选择夹1.CurrentPage(), 0);
  EXPECT_EQ(form.编辑框_股票代码.Content(), "000001");
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"平安银行"));
}

TEST_F(WatchWindow, TheListAndTheIntervalOutliveThePage) {
  TypeCode("sz300750");
  AddShownCode();
  Page()->Panel().SetInterval(30);
  store->Flush();
  OpenPage();
  EXPECT_EQ(Page()->Panel().List().Codes(), (std::vector<Text>{"300750"}));
  EXPECT_EQ(Page()->Panel().IntervalSeconds(), 30);
}

// A refresh hanging on a silent service ends when the page is left: its window closed.
TEST_F(WatchWindow, LeavingThePageEndsItsRefresh) {
  TypeCode("600519");
  AddShownCode();
  ASSERT_TRUE(simulator.SetFault("livepush", "delay", 600000));
  form.Show();
  ShowWatchPage();
  QCoreApplication::processEvents();
  ASSERT_TRUE(Page()->Panel().Refreshing());  // shown: its request waits on the silent service
  workspace->Window().close();
  testing::SettleQueries();
  EXPECT_FALSE(Page()->Panel().Refreshing());
  EXPECT_EQ(Page()->View().Status(), Gbk(u8"刷新已停止"));
}

// The same, when the main window switches the source: the page stays shown, the refresh ends.
TEST_F(WatchWindow, SwitchingTheSourceEndsItsRefresh) {
  TypeCode("600519");
  AddShownCode();
  ASSERT_TRUE(simulator.SetFault("livepush", "delay", 600000));
  form.Show();
  ShowWatchPage();
  QCoreApplication::processEvents();
  ASSERT_TRUE(Page()->Panel().Refreshing());
  source.Toggle(form, state.status);
  testing::SettleQueries();
  EXPECT_FALSE(Page()->Panel().Refreshing());
  EXPECT_EQ(Page()->View().Status(), Gbk(u8"刷新已停止"));
}

// The workspace costs nothing until it is opened, from the button or F2, and then is one window
// however often it is opened.
TEST_F(WatchWindow, TheWorkspaceIsBuiltOnceWhenFirstOpened) {
  EXPECT_FALSE(workspace->Built());
  QPushButton* button = workspace->Button();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), Utf8ToQString(u8"工作台"));
  form.Show();
  EXPECT_TRUE(button->isVisible());
  EXPECT_FALSE(workspace->Built()) << "showing the main window builds nothing";
  QShortcut* f2 = MainWindowShortcut(QKeySequence(Qt::Key_F2));
  ASSERT_NE(f2, nullptr);
  const std::function<void()> ways[] = {[button] { button->click(); },
                                        [f2] { Q_EMIT f2->activated(); }};
  const WorkspaceWindow* first = nullptr;
  const QStringList pages = {Utf8ToQString(u8"自选股"), Utf8ToQString(u8"预警"),
                             Utf8ToQString(u8"K线资金"), Utf8ToQString(u8"资金排行")};
  for (const auto& open : ways) {
    open();
    ASSERT_TRUE(workspace->Built());
    EXPECT_TRUE(workspace->Window().isVisible());
    EXPECT_EQ(workspace->Window().windowTitle(), Utf8ToQString(u8"Zembrin 工作台"));
    if (first == nullptr) first = &workspace->Window();
    EXPECT_EQ(&workspace->Window(), first);
    ASSERT_EQ(workspace->Window().Tabs()->count(), pages.size()) << "no page added twice";
    for (int page = 0; page < pages.size(); ++page) {
      EXPECT_EQ(workspace->Window().Tabs()->tabText(page), pages[page]);
    }
    workspace->Window().close();
  }
}

// The button sits in free space of the designed window: it covers no designed control.
TEST_F(WatchWindow, TheWorkspaceButtonCoversNoDesignedControl) {
  form.Show();
  QWidget* window = form.窗口.Widget();
  const QRect place = workspace->Button()->geometry();
  EXPECT_TRUE(window->rect().contains(place));
  for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control == workspace->Button() || !control->isVisibleTo(window)) continue;
    EXPECT_FALSE(control->geometry().intersects(place)) << control->objectName().toStdString();
  }
}

// F1 in either window lists the keys of both, in one message.
TEST_F(WatchWindow, F1ListsTheKeysOfBothWindows) {
  QShortcut* mainF1 = MainWindowShortcut(QKeySequence(Qt::Key_F1));
  ASSERT_NE(mainF1, nullptr);
  Q_EMIT mainF1->activated();
  QShortcut* workspaceF1 = nullptr;
  for (QShortcut* shortcut : workspace->Window().findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(Qt::Key_F1)) workspaceF1 = shortcut;
  }
  ASSERT_NE(workspaceF1, nullptr);
  Q_EMIT workspaceF1->activated();
  ASSERT_EQ(dialogs.messages.size(), 2U);
  for (const auto& message : dialogs.messages) {
    const std::string text = GbkToUtf8(message.text);
    for (const char* key : {"Ctrl+D", "F2", "Ctrl+1..9", "Delete", "F5", "Ctrl+Tab"}) {
      EXPECT_NE(text.find(key), std::string::npos) << key;
    }
  }
}

// Enter on a row opens it as a double-click does: the main window queries it as if typed.
TEST_F(WatchWindow, EnterOnARowMakesItTheCurrentStock) {
  Page()->Panel().Import("600519\n000001\n");
  form.Show();
  ShowWatchPage();
  testing::SettleQueries();
  QTableView* grid = Page()->View().高级表格_自选;
  grid->setCurrentIndex(grid->model()->index(0, WatchModel::kName));
  grid->setFocus();
  for (QShortcut* shortcut : grid->findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(Qt::Key_Return)) Q_EMIT shortcut->activated();
  }
  testing::SettleQueries();
  EXPECT_EQ(form.编辑框_股票代码.Content(), "600519");
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"贵州茅台"));
}

// The grid at the workspace's default size: captions whole, no horizontal scroll bar, the
// designed colours; widths the user sets are kept, and kept widths no column can have are not.
TEST_F(WatchWindow, TheGridShowsWholeCaptionsAndKeepsSensibleWidths) {
  // A kept width that is no number reads as a 0 (SettingsTest), as the last one here.
  settings.KeepWatchColumnWidths({0, 10000, 150, 0});
  OpenPage();
  WorkspaceWindow& window = workspace->Window();
  window.Present();
  window.resize(kWorkspaceWidth, kWorkspaceHeight);
  QCoreApplication::processEvents();
  QTableView* grid = Page()->View().高级表格_自选;
  QHeaderView* header = grid->horizontalHeader();
  const int columns = header->count();
  ASSERT_EQ(columns, WatchModel::kColumnCount);
  EXPECT_GT(header->sectionSize(0), 0) << "a kept 0 is ignored";
  EXPECT_LT(header->sectionSize(1), 1000) << "a kept 10 000 is ignored";
  EXPECT_EQ(header->sectionSize(2), 150);
  EXPECT_GT(header->sectionSize(3), 0) << "a width that is no number is ignored";
  const QFontMetrics metrics(header->font());
  for (int column = 0; column < columns; ++column) {
    const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(caption))
        << caption.toStdString();
  }
  EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "no horizontal scrolling";
  EXPECT_TRUE(grid->styleSheet().contains(QStringLiteral("#800000")));
  EXPECT_TRUE(grid->styleSheet().contains(QStringLiteral("#ffff50")));

  header->resizeSection(WatchModel::kName, 111);
  const std::vector<int> kept = settings.WatchColumnWidths();
  ASSERT_GT(kept.size(), static_cast<std::size_t>(WatchModel::kName));
  EXPECT_EQ(kept[WatchModel::kName], 111);
  OpenPage();
  EXPECT_EQ(Page()->View().高级表格_自选->horizontalHeader()->sectionSize(WatchModel::kName), 111);
}

// Two windows, each with its own connections to one store file, edit the list in turn: every
// edit stays, and each window shows the other's at its next refresh.
class TwoWatchWindows : public testing::FormWithSimulator {
 protected:
  struct Window {
    Window(const std::string& file, Settings& settings, MarketSource& source)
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
  Settings settings = Settings::Temporary();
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
    settings.KeepWatchCodes({});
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
    EXPECT_EQ(settings.WatchCodes(),
              row.inStore ? std::vector<Text>() : std::vector<Text>{"600519"});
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
