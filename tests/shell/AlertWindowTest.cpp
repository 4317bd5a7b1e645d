// SPDX-License-Identifier: GPL-3.0-or-later
// The alert page beside the watchlist page and a whole live main window, against the simulator
// at a trading hour of its fixture day: a rule set from the watchlist's menu, the simulator's
// lever moving the price across its line, the log, and the rules and log kept across a restart
// in the store or, without one, in the settings. The session bus is one with no notification
// service and the offscreen desktop has no tray, so a fired rule marks its row.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTemporaryDir>

#include "components/AlertRuleDialog.h"
#include "components/QtBridge.h"
#include "components/WorkspaceWindow.h"
#include "queries/WatchPanel.h"
#include "shell/AlertPage.h"
#include "shell/Handlers.h"
#include "shell/Settings.h"
#include "shell/SourceSwitch.h"
#include "shell/WatchPage.h"
#include "shell/WindowPages.h"
#include "shell/Workspace.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "tests/alerts/SessionHours.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"
#include "views/AlertView.h"
#include "views/WatchView.h"

namespace zembrin {
namespace {

using alerts::testing::Friday;

class AlertWindow : public testing::FormWithSimulator {
 protected:
  AlertWindow() : FormWithSimulator("10:30") {}
  void SetUp() override {
    FormWithSimulator::SetUp();
    ASSERT_TRUE(folder.isValid());
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(millis));
    pages.emplace(form, state, source, sites, *fetcher);
    OnMainWindowCreated(form, *pages);
  }
  void TearDown() override {
    testing::SettleQueries();
    Close();
    pages->StopGraphics();
    FormWithSimulator::TearDown();
  }
  // The workspace's two pages as the workspace builds them, as at a start.
  void Open(bool withStore) {
    Close();
    if (withStore) {
      store = std::make_unique<WindowStore>(store::StoreLocation{
          true, folder.filePath(QStringLiteral("market.sqlite")).toStdString(), {}});
    }
    window = std::make_unique<WorkspaceWindow>(settings.WorkspaceKeeping());
    watch = std::make_unique<WatchPage>(window->AddPage(QStringLiteral("watch")), form, state,
                                        *pages, source, sites, *fetcher, store.get(), settings);
    AlertPageOptions options;
    options.now = [this] { return now; };
    options.bus = QDBusConnection(QStringLiteral("no-such-connection"));
    alerts = std::make_unique<AlertPage>(window->AddPage(QStringLiteral("alerts")), *watch, form,
                                         state, *pages, source, store.get(), settings, options);
  }
  void Close() {
    alerts.reset();
    watch.reset();
    window.reset();
    store.reset();
  }
  void Refresh() {
    now += 10;
    QCoro::waitFor(watch->Panel().Refresh());
  }
  double PriceOf(const Text& code) {
    for (const WatchRow& row : watch->View().Model().Rows()) {
      if (row.code == code && row.quote && row.quote->price) return *row.quote->price;
    }
    ADD_FAILURE() << "no price for " << code;
    return 0;
  }
  Text StateOf(int row) {
    return QStringToGbk(
        alerts->View().Rules().index(row, AlertRuleModel::kState).data().toString());
  }
  static QString Price(double value) { return QString::number(value, 'f', 2); }
  // The rule dialog's fields filled and 确定 pressed.
  static void Fill(AlertRuleDialog& dialog, alerts::AlertKind kind, const QString& threshold) {
    dialog.组合框_预警条件->setCurrentIndex(alerts::PositionOf(kind));
    dialog.编辑框_预警阈值->setText(threshold);
    dialog.按钮_确定->click();
  }

  QTemporaryDir folder;
  Settings settings = Settings::Temporary();
  LiveMillis millis = 0;
  long long now = Friday(10, 30, 5);
  std::optional<LiveFetcher> fetcher;
  SourceSwitch source{DataSource::kLive, nullptr};
  std::optional<WindowPages> pages;
  std::unique_ptr<WindowStore> store;
  std::unique_ptr<WorkspaceWindow> window;
  std::unique_ptr<WatchPage> watch;
  std::unique_ptr<AlertPage> alerts;
};

TEST_F(AlertWindow, ARuleFromTheWatchMenuFiresOnceWhenTheLeverCrossesIt) {
  Open(true);
  watch->Panel().Add("600519");
  window->Present();
  testing::SettleQueries();
  const double price = PriceOf("600519");
  ASSERT_GT(price, 0);

  QTableView* grid = watch->View().高级表格_自选;
  const QPoint onRow = grid->visualRect(grid->model()->index(0, WatchModel::kName)).center();
  QMenu* menu = watch->View().ShowMenu(onRow);
  QAction* setAlert = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == Utf8ToQString(u8"设置预警…")) setAlert = action;
  }
  ASSERT_NE(setAlert, nullptr);
  setAlert->trigger();
  menu->close();
  auto* dialog = grid->findChild<AlertRuleDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), Utf8ToQString(u8"预警设置"));
  Fill(*dialog, alerts::AlertKind::kPriceAbove, Price(price * 1.05));
  ASSERT_EQ(alerts->Book().Size(), 1U);
  EXPECT_EQ(alerts->Book().Rules()[0].code, "600519");
  EXPECT_EQ(StateOf(0), Gbk(u8"等待刷新"));

  const AlertLogModel& log = alerts->View().Log();
  Refresh();
  EXPECT_EQ(log.rowCount(), 0) << "under its line";
  EXPECT_EQ(StateOf(0), Gbk(u8"监视中"));

  ASSERT_TRUE(simulator.SetLever("600519", price * 1.06));
  Refresh();
  ASSERT_EQ(log.rowCount(), 1);
  EXPECT_EQ(log.index(0, AlertLogModel::kCode).data().toString(), QStringLiteral("600519"));
  EXPECT_EQ(log.index(0, AlertLogModel::kName).data().toString(), Utf8ToQString(u8"贵州茅台"));
  EXPECT_EQ(log.index(0, AlertLogModel::kTime).data().toString(), QStringLiteral("10:30:00"));
  EXPECT_EQ(log.index(0, AlertLogModel::kFigure).data().toString(), Price(price * 1.06));
  EXPECT_EQ(StateOf(0), Gbk(u8"冷却中"));
  EXPECT_TRUE(alerts->View().Rules().index(0, 0).data(Qt::BackgroundRole).isValid())
      << "no notification service and no tray: the row is marked";
  EXPECT_NE(alerts->View().Status().find(Gbk(u8"现价高于")), Text::npos);

  Refresh();
  Refresh();
  EXPECT_EQ(log.rowCount(), 1) << "still over the line: nothing new";

  // The log's row opens its stock on the main window, and the mark goes.
  QTableView* logGrid = alerts->View().高级表格_预警记录;
  Q_EMIT logGrid->doubleClicked(logGrid->model()->index(0, AlertLogModel::kName));
  testing::SettleQueries();
  EXPECT_EQ(form.编辑框_股票代码.Content(), "600519");
  EXPECT_FALSE(alerts->View().Rules().index(0, 0).data(Qt::BackgroundRole).isValid());
}

// Rules and the log outlive the page: in the store, or in the settings without it. The rule
// fired before the restart still rests afterwards, so the line it stays over fires nothing.
TEST_F(AlertWindow, RulesAndLogOutliveARestart) {
  for (const bool withStore : {true, false}) {
    SCOPED_TRACE(withStore ? "store" : "settings");
    simulator.ClearLevers();
    settings = Settings::Temporary();
    now = Friday(10, 30, 5);
    Open(withStore);  // the store's case first, on a new file
    watch->Panel().Add("600519");
    Refresh();
    const double price = PriceOf("600519");
    alerts->AddRule("600519", {alerts::AlertKind::kPriceAbove, price * 1.05});
    alerts->AddRule("600519", {alerts::AlertKind::kMainNetTurns, 0});
    Refresh();
    ASSERT_TRUE(simulator.SetLever("600519", price * 1.06));
    Refresh();
    ASSERT_EQ(alerts->View().Log().rowCount(), 1);
    const std::vector<alerts::AlertRule> before = alerts->Book().Rules();
    ASSERT_GT(before[0].lastFired, 0);
    EXPECT_EQ(alerts->View().Status().starts_with(Gbk(u8"设置中的预警")), !withStore);

    Open(withStore);
    EXPECT_EQ(alerts->Book().Rules(), before);
    EXPECT_EQ(alerts->View().Log().rowCount(), 1);
    EXPECT_EQ(alerts->View().Rules().index(0, AlertRuleModel::kLastFired).data().toString(),
              QStringLiteral("10:30:35"));
    EXPECT_EQ(settings.AlertRulesText().has_value(), !withStore);
    Refresh();
    EXPECT_EQ(alerts->View().Log().rowCount(), 1) << "resting since before the restart";
  }
}

// A threshold that does not read keeps the dialog open with its field marked; nothing is saved,
// and no code is added to the watchlist.
TEST_F(AlertWindow, ARefusedThresholdSavesNothing) {
  Open(true);
  const struct {
    alerts::AlertKind kind;
    const char8_t* typed;
  } refused[] = {
      {alerts::AlertKind::kPriceAbove, u8"abc"},
      {alerts::AlertKind::kPriceBelow, u8""},
      {alerts::AlertKind::kChangeAbove, u8"5%%"},
      {alerts::AlertKind::kMainNetAbove, u8"5000"},  // an amount needs 万 or 亿
      {alerts::AlertKind::kMainNet5DayBelow, u8"3千万"},
  };
  AlertRuleDialog* dialog = alerts->OpenNewRule(window.get(), "600519");
  ASSERT_NE(dialog, nullptr);
  for (const auto& row : refused) {
    SCOPED_TRACE(reinterpret_cast<const char*>(row.typed));
    Fill(*dialog, row.kind, Utf8ToQString(row.typed));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->Result().has_value());
    EXPECT_FALSE(dialog->Reason().empty());
    EXPECT_TRUE(dialog->编辑框_预警阈值->property("invalid").toBool());
  }
  dialog->按钮_取消->click();
  store->Flush();
  EXPECT_EQ(alerts->Book().Size(), 0U);
  EXPECT_TRUE(store->Reader()->LoadAlertRules().value.empty());
  EXPECT_EQ(watch->Panel().List().Size(), 0U);

  EXPECT_EQ(alerts->OpenNewRule(window.get(), "60051"), nullptr) << "no code";
  EXPECT_TRUE(alerts->View().Status().starts_with(Gbk(u8"没有可设置预警的代码")));
}

// The grid's own actions: a code not watched is watched from its first rule; a code no service
// knows says so; the classic source cannot check flow; a rule switched off and on; Delete.
TEST_F(AlertWindow, TheRulesGridSaysWhatEachRuleCanDo) {
  Open(true);
  alerts->AddRule("000001", {alerts::AlertKind::kPriceBelow, 1});
  alerts->AddRule("600998", {alerts::AlertKind::kPriceAbove, 10});
  alerts->AddRule("000001", {alerts::AlertKind::kMainNetAbove, 1e11});
  EXPECT_EQ(watch->Panel().List().Codes(), (std::vector<Text>{"000001", "600998"}));
  testing::SettleQueries();
  Refresh();
  EXPECT_EQ(StateOf(0), Gbk(u8"监视中"));
  EXPECT_EQ(StateOf(1), Gbk(u8"代码未知, 待刷新"));
  EXPECT_EQ(StateOf(2), Gbk(u8"监视中"));
  source.Toggle(form, state.status);
  EXPECT_EQ(StateOf(2), Gbk(u8"经典数据源无资金数据"));
  source.Toggle(form, state.status);
  EXPECT_EQ(StateOf(2), Gbk(u8"监视中"));

  AlertView& view = alerts->View();
  view.高级表格_预警->selectRow(0);
  view.按钮_停用预警->click();
  EXPECT_EQ(StateOf(0), Gbk(u8"已停用"));
  view.按钮_停用预警->click();
  EXPECT_NE(StateOf(0), Gbk(u8"已停用"));

  view.高级表格_预警->selectRow(1);
  for (QShortcut* shortcut : view.高级表格_预警->findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(QKeySequence::Delete)) Q_EMIT shortcut->activated();
  }
  store->Flush();
  std::vector<Text> kept;
  for (const auto& rule : store->Reader()->LoadAlertRules().value) kept.push_back(rule.code);
  EXPECT_EQ(kept, (std::vector<Text>{"000001", "000001"}));
  EXPECT_TRUE(store->Reader()->LoadAlertRules().value[0].enabled) << "back on";
}

// Rules switched on are checked from the start: the workspace is built with the main window,
// hidden, rather than when it is first opened.
TEST_F(AlertWindow, RulesSwitchedOnBuildTheWorkspaceAtStart) {
  const struct {
    const char* name;
    const char* rules;  // as the settings keep them
    bool built;
  } cases[] = {
      {"no rules", "", false},
      {"a rule switched off", "1,600519,0,1800,0,0\n", false},
      {"one of two on", "1,600519,0,1800,0,0\n2,000001,1,10,1,0\n", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    settings.KeepAlertRulesText(row.rules);
    Workspace workspace(form, state, *pages, source, sites, *fetcher, nullptr, settings);
    ASSERT_EQ(workspace.Built(), row.built);
    if (!row.built) continue;
    EXPECT_FALSE(workspace.Window().isVisible());
    EXPECT_EQ(workspace.Alerts().Book().Size(), 2U);
  }
}

}  // namespace
}  // namespace zembrin
