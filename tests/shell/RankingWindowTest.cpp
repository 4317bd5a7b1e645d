// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking page of the workspace beside a whole live main window against the simulator: each
// period, direction and scope asked as one request of the top hundred, a sector row of the main
// window opening its stocks, a row opened or watched, the last ranking standing in offline, a
// board the service does not know, and the grid's own rules ("-" last, a hundred rows at most).
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "components/ExportActions.h"
#include "components/QtBridge.h"
#include "components/WorkspaceWindow.h"
#include "queries/RankingPanel.h"
#include "queries/SectorFlow.h"
#include "queries/WatchPanel.h"
#include "shell/Handlers.h"
#include "shell/RankingPage.h"
#include "shell/Settings.h"
#include "shell/SourceSwitch.h"
#include "shell/WatchPage.h"
#include "shell/WindowPages.h"
#include "shell/Workspace.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "store/MarketStore.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using Kind = live::RankScope::Kind;

// Fixture that joins a whole live main window to the simulator. The fetcher reaches the
// simulator's host and port and runs on a stepped clock over `now`. The window pages sit on that
// fetcher, the store keeps its file in a temporary folder, and the workspace is built on all of
// them. The store therefore starts empty in each test, and everything it holds was written during
// that test.
class RankingWindow : public testing::FormWithSimulator {
 protected:
  // The order follows the dependencies: the fetcher before the pages that take `*fetcher`, the
  // pages before `OnMainWindowCreated`, and the store before the workspace that is handed
  // `store.get()`.
  void SetUp() override {
    FormWithSimulator::SetUp();
    ASSERT_TRUE(folder.isValid());
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(now));
    pages.emplace(form, state, source, sites, *fetcher);
    OnMainWindowCreated(form, *pages);
    // The store file lives inside `folder`, which `QTemporaryDir` removes when the fixture goes
    // away.
    store = std::make_unique<WindowStore>(store::StoreLocation{
        true, folder.filePath(QStringLiteral("market.sqlite")).toStdString(), {}});
    workspace = std::make_unique<Workspace>(form, state, *pages, source, sites, *fetcher,
                                            store.get(), settings);
  }
  // Pending queries are settled first so that no coroutine resumes into a destroyed workspace. The
  // workspace is reset before the store because it holds the store only as a raw pointer.
  void TearDown() override {
    testing::SettleQueries();
    workspace.reset();
    store.reset();
    // Graphics are stopped on the pages before the base fixture tears the form down.
    pages->StopGraphics();
    FormWithSimulator::TearDown();
  }
  RankingPage& Page() { return workspace->Ranking(); }
  RankingView& View() { return Page().View(); }
  // The model the ranking table shows: its row count and cells as the user sees them, after any
  // sorting the view applies.
  const QAbstractItemModel& Grid() { return *View().高级表格_排行->model(); }
  // The workspace shown with the ranking page chosen, and its first answer in.
  void ShowRankingPage() {
    // The main form is shown before the workspace opens, as the program does.
    form.Show();
    workspace->Open();
    // The ranking table's parent widget is the ranking tab's page, so choosing that widget selects
    // the tab.
    workspace->Window().Tabs()->setCurrentWidget(View().高级表格_排行->parentWidget());
    testing::SettleQueries();
  }
  // `setCurrentIndex` alone does not emit `activated`, which Qt raises only for a user's choice.
  // Emitting it here makes the change look like a user's pick, and the settle lets the query it
  // starts finish.
  void Choose(QComboBox* box, int item) {
    box->setCurrentIndex(item);
    Q_EMIT box->activated(item);
    testing::SettleQueries();
  }
  // Every row shown is expected to carry a main net figure, since each one is dereferenced without
  // a check.
  std::vector<double> MainNets() {
    std::vector<double> nets;
    for (const live::RankedStock& row : View().Model().Rows()) nets.push_back(*row.mainNet);
    return nets;
  }
  // Counts the simulator's logged requests to the ranking list endpoint. Tests clear the log first
  // so the count covers a single step.
  long long RankingRequests() {
    long long count = 0;
    for (const sim::LoggedRequest& request : simulator.RequestLog()) {
      if (request.path.find("/api/qt/clist/get") != std::string::npos) ++count;
    }
    return count;
  }
  // Looks the notice up by object name on the ranking tab page and returns null when the page has
  // no such child.
  QWidget* Notice() {
    return View().高级表格_排行->parentWidget()->findChild<QWidget*>(
        QStringLiteral("提示_需要实时数据源"));
  }

  QTemporaryDir folder;
  Settings settings = Settings::Temporary();
  LiveMillis now = 0;
  // Optional, because it can only be built in `SetUp`, once the simulator's host and port are
  // known.
  std::optional<LiveFetcher> fetcher;
  SourceSwitch source{DataSource::kLive, nullptr};
  // Optional for the same reason: it needs the fetcher.
  std::optional<WindowPages> pages;
  std::unique_ptr<WindowStore> store;
  std::unique_ptr<Workspace> workspace;
};

// Each of the 4 periods is taken with both directions, which makes 8 passes.
TEST_F(RankingWindow, EachPeriodAndDirectionIsOneRequestRankedByItsOwnMainNet) {
  ShowRankingPage();
  EXPECT_EQ(workspace->Window().Tabs()->tabText(workspace->Window().Tabs()->currentIndex()),
            Utf8ToQString(u8"资金排行"));
  std::vector<double> leaders;
  for (int period = 0; period < 4; ++period) {
    for (int direction = 0; direction < 2; ++direction) {
      SCOPED_TRACE(::testing::Message() << "period " << period << " direction " << direction);
      simulator.ClearRequestLog();
      Choose(View().组合框_排行周期, period);
      Choose(View().组合框_排行方向, direction);
      // Each `Choose` settles the query it starts, so picking a period and then a direction gives
      // exactly 2 ranking requests.
      EXPECT_EQ(RankingRequests(), 2) << "one request each box";
      const std::vector<double> nets = MainNets();
      ASSERT_FALSE(nets.empty());
      EXPECT_LE(nets.size(), 100u);
      EXPECT_EQ(Grid().rowCount(), static_cast<int>(nets.size()));
      if (direction == 0) {
        // Sorted over the reversed range means the values do not increase from front to back, for
        // example 5, 3, 1.
        EXPECT_TRUE(std::is_sorted(nets.rbegin(), nets.rend())) << "largest inflow first";
        // Only inflow rankings are used here, so there is one leader per period: 4 values in all.
        leaders.push_back(nets.front());
      } else {
        EXPECT_TRUE(std::is_sorted(nets.begin(), nets.end())) << "largest outflow first";
      }
      // `rfind(prefix, 0) == 0` tests that the status begins with the prefix.
      EXPECT_EQ(View().Status().rfind(Gbk(u8"休市, 数据时间 "), 0), 0u) << View().Status();
    }
  }
  // After sorting, `unique` returns `end` only when no two periods share a leader value. Periods
  // that read the same field would tie.
  std::sort(leaders.begin(), leaders.end());
  EXPECT_EQ(std::unique(leaders.begin(), leaders.end()), leaders.end())
      << "each period reads its own fields";
}

TEST_F(RankingWindow, EachMarketHoldsOnlyItsOwnCodes) {
  ShowRankingPage();
  struct Case {
    const char* name;
    int item;
    std::vector<std::string> prefixes;
  };
  // A case's `item` is cast straight to `Kind`, so the box's first four items must follow the
  // enumeration's order.
  const Case cases[] = {
      {"all", 0, {"0", "3", "6", "8", "4", "9"}},
      {"shanghai", 1, {"6"}},
      {"shenzhen", 2, {"0", "3"}},
      {"beijing", 3, {"8", "4", "92"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choose(View().组合框_排行范围, c.item);
    EXPECT_EQ(View().Question().scope.kind, static_cast<Kind>(c.item));
    // `isVisibleTo` the parent checks that the label is hidden on its own account, whatever the
    // window's state.
    EXPECT_FALSE(View().标签_排行板块->isVisibleTo(View().标签_排行板块->parentWidget()));
    for (const live::RankedStock& row : View().Model().Rows()) {
      EXPECT_TRUE(std::any_of(c.prefixes.begin(), c.prefixes.end(), [&](const std::string& p) {
        return row.code.starts_with(p);
      })) << row.code;
    }
  }
}

// The row index in the sector grid is one past the index in `state.sectors`, because grid row 0 is
// the header.
TEST_F(RankingWindow, ASectorRowOfTheMainWindowShowsItsStocksUnderItsFigures) {
  form.Show();
  QCoro::waitFor(pages->QuerySectorFlow());
  ASSERT_FALSE(state.sectors.boardCodes.empty());
  const Text board = state.sectors.boardCodes[1];
  const Text name = CellText(state.sectors.page.rows[1][0]);
  auto* sectorGrid = qobject_cast<QAbstractItemView*>(form.高级表格_板块.Widget());
  ASSERT_NE(sectorGrid, nullptr);
  // A double-click on the header row must not build the workspace.
  Q_EMIT sectorGrid->doubleClicked(sectorGrid->model()->index(0, 0));
  EXPECT_FALSE(workspace->Built()) << "the header row names no board";
  // Grid row 2 is page row 1, whose board is `boardCodes[1]`. Column 3 shows that a cell in any
  // column of the row opens it.
  Q_EMIT sectorGrid->doubleClicked(sectorGrid->model()->index(2, 3));
  testing::SettleQueries();
  ASSERT_TRUE(workspace->Window().isVisible());
  EXPECT_TRUE(View().Visible());
  const RankingQuestion question = View().Question();
  EXPECT_EQ(question.scope, (live::RankScope{Kind::kBoard, board}));
  // The scope box shows the opened board by its name.
  EXPECT_EQ(View().组合框_排行范围->currentText(), GbkToQString(name));
  ASSERT_TRUE(View().标签_排行板块->isVisible());
  const QString line = View().标签_排行板块->text();
  EXPECT_TRUE(line.contains(GbkToQString(name))) << line.toStdString();
  EXPECT_TRUE(line.contains(Utf8ToQString(u8"主力净额"))) << line.toStdString();
  ASSERT_GT(Grid().rowCount(), 0);
  EXPECT_EQ(View().Status().rfind(Gbk(u8"休市"), 0), 0u) << View().Status();

  // The scope box offers today's industry boards after the markets; choosing one asks for it.
  ASSERT_GT(View().组合框_排行范围->count(), 5);
  // Items 0 to 3 are the four markets, so item 4 is the first industry board. The test expects it
  // to be a board other than the one opened.
  Choose(View().组合框_排行范围, 4);
  EXPECT_EQ(View().Question().scope.kind, Kind::kBoard);
  EXPECT_NE(View().Question().scope.boardCode, board);
  EXPECT_GT(Grid().rowCount(), 0);
}

TEST_F(RankingWindow, ARowOpensOnTheMainWindowAndJoinsTheWatchlist) {
  ShowRankingPage();
  ASSERT_GT(Grid().rowCount(), 2);
  // The second row is chosen so the result cannot be mistaken for whatever the first row does by
  // default.
  const QModelIndex second = Grid().index(1, RankingModel::kMainNet);
  const Text code = Grid().index(1, RankingModel::kCode).data().toString().toStdString();
  View().高级表格_排行->setCurrentIndex(second);
  QShortcut* watch = nullptr;
  // Finds the watch shortcut among the table's children by its key, Ctrl+D.
  for (QShortcut* shortcut : View().高级表格_排行->findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_D)) watch = shortcut;
  }
  ASSERT_NE(watch, nullptr);
  // Emitting `activated` acts like the key press on the current row. The watchlist then holds that
  // single code.
  Q_EMIT watch->activated();
  EXPECT_EQ(workspace->Watch().Panel().List().Codes(), std::vector<Text>{code});

  // A double-click on the same row sends the main form to page 0 and puts the code in its code
  // box.
  Q_EMIT View().高级表格_排行->doubleClicked(second);
  testing::SettleQueries();
  EXPECT_EQ(form.高级选择夹1.CurrentPage(), 0);
  EXPECT_EQ(form.编辑框_股票代码.Content(), code);
}

TEST_F(RankingWindow, TheGridCopiesAndExportsAsItShowsIt) {
  ShowRankingPage();
  ASSERT_GT(Grid().rowCount(), 1);
  QTableView* grid = View().高级表格_排行;
  grid->selectRow(0);
  QShortcut* copy = nullptr;
  // Finds the table's copy shortcut by the platform's standard Copy sequence.
  for (QShortcut* shortcut : grid->findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(QKeySequence::Copy)) copy = shortcut;
  }
  ASSERT_NE(copy, nullptr);
  Q_EMIT copy->activated();
  // A copied row arrives as one line of tab-separated cells, one cell per column.
  const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\t'));
  ASSERT_EQ(copied.size(), RankingModel::kColumnCount);
  EXPECT_EQ(copied[RankingModel::kRank], QStringLiteral("1"));
  EXPECT_EQ(copied[RankingModel::kCode], Grid().index(0, RankingModel::kCode).data().toString());

  const QString path = folder.filePath(QStringLiteral("ranking.csv"));
  // The save dialog is replaced by a lambda that returns the chosen path. Passing `{}` afterwards
  // restores the normal asker for later code.
  SetSavePathAsker(
      [&path](QWidget*, const QString&, const QString&, const QString&) { return path; });
  ExportTableCsv(*grid, dialogs, QStringLiteral("高级表格_排行"));
  SetSavePathAsker({});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The file begins with the three UTF-8 byte-order-mark bytes, and these are skipped before
  // decoding.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a byte-order mark, as the grids' CSV has";
  const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
  // Lines end in CRLF. The header plus one line per row gives at least `rowCount() + 1` pieces,
  // and a trailing line break may add an empty one.
  ASSERT_GE(lines.size(), Grid().rowCount() + 1);
  EXPECT_TRUE(lines[0].startsWith(Utf8ToQString(u8"序号,代码,名称,现价,涨跌幅,")))
      << lines[0].toStdString();
  // The first data row of the file is the same row the clipboard copy held.
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1,") + copied[RankingModel::kCode]));
  // The export tells the user exactly once, with a message that starts with the saved-to text.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.front().text.rfind(Gbk(u8"已保存到 "), 0), 0u);
}

TEST_F(RankingWindow, TheLastRankingStandsInOfflineWithTheMark) {
  ShowRankingPage();
  Choose(View().组合框_排行周期, 2);
  const std::vector<live::RankedStock> fetched = View().Model().Rows();
  ASSERT_FALSE(fetched.empty());
  // Flushing first writes the fetched period-2 ranking to the file before the simulator goes down.
  store->Flush();
  simulator.Stop();
  // With the simulator stopped, period 3 can be neither fetched nor read from the store, so the
  // grid empties and the status reports the failure.
  Choose(View().组合框_排行周期, 3);
  EXPECT_EQ(Grid().rowCount(), 0) << "the ten days' ranking was never fetched";
  EXPECT_EQ(View().Status(), Gbk(u8"排行读取失败, 请稍后再试"));
  // Going back to period 2 gets the stored rows, equal to those fetched, and the status begins
  // with the offline mark.
  Choose(View().组合框_排行周期, 2);
  EXPECT_EQ(View().Model().Rows(), fetched);
  EXPECT_EQ(View().Status().rfind(Gbk(u8"离线 截至 2026-12-11; "), 0), 0u) << View().Status();
}

TEST_F(RankingWindow, ABoardTheServiceDoesNotKnowEmptiesTheGridAndKeepsItsStoredRanking) {
  form.Show();
  QCoro::waitFor(pages->QuerySectorFlow());
  const std::vector<RankingBoard> boards = RankingBoardsOf(state.sectors);
  ASSERT_FALSE(boards.empty());
  // The board is set on the page before the workspace opens, so the first answer is already that
  // board's ranking.
  Page().ShowBoard(boards.front());
  workspace->Open();
  testing::SettleQueries();
  const std::size_t known = View().Model().Rows().size();
  ASSERT_GT(known, 0u);
  // Flushing stores the known ranking before the fault is set, so the later read shows whether it
  // was overwritten.
  store->Flush();

  ASSERT_TRUE(simulator.SetFault("livepush", "nodata"));
  // `ChooseBoard` followed by a direct `Refresh` asks again for the same board, now under the
  // fault.
  View().ChooseBoard(boards.front());
  QCoro::waitFor(Page().Panel().Refresh());
  EXPECT_EQ(Grid().rowCount(), 0);
  EXPECT_EQ(View().Status(), JoinTexts(Gbk(u8"数据源不认识板块 "), boards.front().code,
                                       Gbk(u8", 没有它的个股; 保存的排行未改动")));
  // A second flush makes sure any write from the failed refresh has reached the file before it is
  // read.
  store->Flush();
  // The stored ranking is read with the same key the page used: today, inflow, this board.
  const auto stored = store->Reader()->LoadStockRanking(
      live::RankPeriod::kToday, live::RankDirection::kInflow, {Kind::kBoard, boards.front().code});
  ASSERT_TRUE(stored.status.Ok());
  EXPECT_EQ(stored.value.rows.size(), known);
}

TEST_F(RankingWindow, TheClassicSourceShowsTheNoticeAsksNothingAndOffersTheSwitch) {
  // The source is switched away from live before the page is shown. The log is cleared afterwards
  // so only the page's own requests are counted.
  source.Toggle(form, state.status);
  ASSERT_FALSE(source.Live());
  simulator.ClearRequestLog();
  ShowRankingPage();
  ASSERT_NE(Notice(), nullptr);
  EXPECT_TRUE(Notice()->isVisible());
  EXPECT_EQ(RankingRequests(), 0);
  EXPECT_EQ(Grid().rowCount(), 0);
  auto* button = Notice()->findChild<QPushButton*>();
  ASSERT_NE(button, nullptr);
  // Clicking the notice's button toggles the source back to live, and the ranking is asked for
  // while the page is still shown.
  button->click();
  testing::SettleQueries();
  EXPECT_TRUE(source.Live());
  EXPECT_FALSE(Notice()->isVisible());
  EXPECT_GT(Grid().rowCount(), 0) << "the switch asks at once while the page is shown";
}

// A small reply: the grid's own rules, whatever the service sends.
std::string RankingReply(int rows, int dashed) {
  // Row i gets code 600000 + i and name S followed by i. The first `dashed` rows carry "-" in
  // place of price, change and every net figure. The other rows get net 1000000 * (i % 7) -
  // 3000000. For example, i = 3 gives 0, i = 6 gives 3000000 and i = 7 gives -3000000.
  std::string diff;
  for (int i = 0; i < rows; ++i) {
    const std::string code = std::to_string(600000 + i);
    const bool dash = i < dashed;
    const std::string net = dash ? "\"-\"" : std::to_string(1000000 * (i % 7) - 3000000);
    if (!diff.empty()) diff += ",";
    diff += "{\"f12\":\"" + code + "\",\"f14\":\"S" + std::to_string(i) +
            "\",\"f2\":" + (dash ? "\"-\"" : "10.5") + ",\"f3\":" + (dash ? "\"-\"" : "1.2") +
            ",\"f62\":" + net + ",\"f184\":" + (dash ? "\"-\"" : "3.4") + ",\"f66\":" + net +
            ",\"f72\":" + net + ",\"f78\":" + net + ",\"f84\":" + net + "}";
  }
  // The reported total always equals the number of rows written.
  return "{\"rc\":0,\"data\":{\"total\":" + std::to_string(rows) + ",\"diff\":[" + diff + "]}}";
}

TEST_F(RankingWindow, RowsWithDashesKeepEmptyCellsAndSortLastEitherWay) {
  ShowRankingPage();
  // 12 rows with 3 dashed: codes 600000 to 600002 carry dashes.
  const auto ranking = live::ReadStockRanking(RankingReply(12, 3), live::RankPeriod::kToday);
  ASSERT_TRUE(ranking);
  View().ShowRanking(*ranking);
  const QAbstractItemModel& grid = Grid();
  ASSERT_EQ(grid.rowCount(), 12);
  const std::set<QString> dashed = {QStringLiteral("600000"), QStringLiteral("600001"),
                                    QStringLiteral("600002")};
  // Both a net column and the price column are sorted in both orders.
  for (const int column : {int{RankingModel::kMainNet}, int{RankingModel::kPrice}}) {
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      SCOPED_TRACE(::testing::Message() << "column " << column << " order " << order);
      View().高级表格_排行->sortByColumn(column, order);
      for (int row = 0; row < grid.rowCount(); ++row) {
        const QString code = grid.index(row, RankingModel::kCode).data().toString();
        // With 12 rows and 3 dashed, the dashed codes must fill rows 9 to 11 in every sort, and
        // only those rows.
        EXPECT_EQ(dashed.contains(code), row >= 9) << code.toStdString() << " at " << row;
        if (dashed.contains(code)) {
          // A dash shows as an empty cell, while the row keeps its name.
          EXPECT_EQ(grid.index(row, column).data().toString(), QString());
          EXPECT_EQ(grid.index(row, RankingModel::kName).data().toString().isEmpty(), false);
        }
      }
    }
  }
}

TEST_F(RankingWindow, MoreRowsThanAskedAreCutToAHundred) {
  ShowRankingPage();
  // The reply holds 130 rows, and the reader keeps only the first 100.
  const auto read = live::ReadStockRanking(RankingReply(130, 0), live::RankPeriod::kToday);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->rows.size(), 100u);
  live::StockRanking many = *read;
  // Appending 30 of those rows again hands the view 130 rows, past the reader's cut.
  many.rows.insert(many.rows.end(), read->rows.begin(), read->rows.begin() + 30);
  View().ShowRanking(many);
  // The view cuts them to 100 as well, and ranks them 1 to 100.
  EXPECT_EQ(Grid().rowCount(), 100);
  EXPECT_EQ(Grid().index(99, RankingModel::kRank).data().toString(), QStringLiteral("100"));
}

}  // namespace
}  // namespace zembrin
