// SPDX-License-Identifier: GPL-3.0-or-later
// The watchlist page in a whole live window against the simulator: codes added from the first
// page, the page refreshed when it is shown, a row opened on the first page, and the list kept
// in the store across a restart of the page.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QAction>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QTemporaryDir>
#include <filesystem>

#include "components/QtBridge.h"
#include "queries/WatchPanel.h"
#include "shell/Handlers.h"
#include "shell/RealEntryPoints.h"
#include "shell/SourceSwitch.h"
#include "shell/WatchPage.h"
#include "sources/LiveFetch.h"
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

}  // namespace
}  // namespace zembrin
