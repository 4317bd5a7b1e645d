// SPDX-License-Identifier: GPL-3.0-or-later
// The chart page of the workspace beside a whole live main window against the simulator: it
// follows the code of the main window's queries, keeps its day range, tells the day under the
// crosshair, asks for the live source under the classic one, and reads its candles from the
// store the second time.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>

#include "components/ExportActions.h"
#include "components/LiveSourceNeeded.h"
#include "components/QtBridge.h"
#include "components/WorkspaceWindow.h"
#include "drawing/KlinePainter.h"
#include "shell/Handlers.h"
#include "shell/KlinePage.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "shell/Workspace.h"
#include "sources/LiveFetch.h"
#include "sources/WindowStore.h"
#include "tests/shell/WorkspaceFixture.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// Requests on this path are the candle requests that CandleRequests and lastCandleAsk count.
constexpr const char* kCandlePath = "/api/qt/stock/kline/get";

class KlineWindow : public testing::WorkspaceWithSimulator {
 protected:
  // The day's close is past: the store's days of the simulator's day are closed.
  void SetUp() override {
    // storeNow is a callable; every call returns 17:00 on the same day.
    storeNow = [] { return store::ChinaSeconds(2026, 12, 11, 17, 0); };
    WorkspaceWithSimulator::SetUp();
  }
  KlinePage& Page() { return workspace->Kline(); }
  KlineChartWidget& Chart() { return Page().Chart(); }
  // Opens the workspace, selects the tab titled kKlinePageCaption and waits for the queries to
  // settle, so the chart is filled when this returns.
  void ShowPage() {
    workspace->Open();
    QTabWidget* tabs = workspace->Window().Tabs();
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->tabText(i) == Utf8ToQString(kKlinePageCaption)) tabs->setCurrentIndex(i);
    }
    testing::SettleQueries();
  }
  // Runs a main-window query through windowPages, then settles, so the chart page that follows the
  // code has finished loading.
  void Query(std::string_view code) {
    TypeCode(code);
    QCoro::waitFor(OnQueryClicked(form, state, *windowPages));
    testing::SettleQueries();
  }
  // sendEvent delivers the key straight to the chart at once, so keyboard focus is not needed.
  void Press(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&Chart(), &press);
  }
  std::string Info() { return Page().Info()->text().toStdString(); }
  // What the label must say of the day at `index`.
  std::string InfoOf(int index) {
    const auto at = static_cast<std::size_t>(index);
    return GbkToUtf8(KlineInfoText(Chart().Days()[at], Chart().Marks()[at]));
  }
  int CandleRequests() {
    const std::vector<sim::LoggedRequest> log = simulator.RequestLog();
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [](const auto& request) { return request.path == kCandlePath; }));
  }
};

TEST_F(KlineWindow, ThePageFollowsTheMainWindowsCodeAndKeepsItsDayRange) {
  Query("600000");
  ShowPage();
  EXPECT_EQ(Page().Code(), "600000");
  // The first load holds kMostKlineDays days ending on the fixture date, and 120 of them are
  // shown.
  ASSERT_EQ(Chart().Days().size(), static_cast<std::size_t>(kMostKlineDays));
  EXPECT_EQ(Chart().Days().back().chart.date, testing::kFixtureDate);
  EXPECT_EQ(Chart().ShownCount(), 120) << "the range a first start shows";
  EXPECT_TRUE(std::any_of(Chart().Days().begin(), Chart().Days().end(), [](const KlineDay& day) {
    return day.chart.mainNet.has_value();
  })) << "the flow bars come from the stored flow days";
  EXPECT_EQ(Info(), InfoOf(kMostKlineDays - 1)) << "without a crosshair: the last day";
  EXPECT_EQ(Info().rfind(testing::kFixtureDate, 0), 0u) << Info();

  // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand. Each
  // range keeps the newest days in view, and the loop ends back on 120.
  for (const int days : {60, 250, 120}) {
    SCOPED_TRACE(days);
    QComboBox* choice = Page().DayChoice();
    const int index = choice->findData(days);
    ASSERT_GE(index, 0);
    choice->setCurrentIndex(index);
    Q_EMIT choice->activated(index);
    EXPECT_EQ(Chart().ShownCount(), days);
    EXPECT_EQ(Chart().FirstShown(), kMostKlineDays - days) << "the newest days in view";
  }
  const std::vector<KlineDay> first = Chart().Days();

  // A new code brings new days but keeps the range, which is 120 after the loop.
  Query("000001");
  EXPECT_EQ(Page().Code(), "000001");
  ASSERT_FALSE(Chart().Days().empty());
  EXPECT_NE(Chart().Days(), first);
  EXPECT_EQ(Chart().ShownCount(), 120) << "the range stays with a new code";

  // A reopened workspace starts with the range last chosen.
  Page().DayChoice()->setCurrentIndex(Page().DayChoice()->findData(60));
  Q_EMIT Page().DayChoice()->activated(Page().DayChoice()->findData(60));
  OpenWorkspace();
  EXPECT_EQ(Page().DayChoice()->currentData().toInt(), 60);
}

TEST_F(KlineWindow, TheLabelTellsTheDayUnderTheCrosshair) {
  Query("600519");
  ShowPage();
  const int last = static_cast<int>(Chart().Days().size()) - 1;
  ASSERT_GT(last, 10);

  // The first Left press shows the crosshair on the last day without moving it; the next two
  // presses move it two days back.
  Press(Qt::Key_Left);  // the crosshair appears on the last day
  EXPECT_EQ(Chart().Crosshair(), last);
  Press(Qt::Key_Left);
  Press(Qt::Key_Left);
  EXPECT_EQ(Chart().Crosshair(), last - 2);
  EXPECT_EQ(Info(), InfoOf(last - 2));
  EXPECT_EQ(
      Info().rfind(GbkToUtf8(Chart().Days()[static_cast<std::size_t>(last - 2)].chart.date), 0),
      0u);

  // The mouse puts it on the day under the pointer: the first day in view at the left edge.
  const KlineBands bands = KlineBandsFor(Chart().width(), Chart().height());
  const QPointF left(bands.price.left + 1, bands.price.top + 10);
  QMouseEvent move(QEvent::MouseMove, left, Chart().mapToGlobal(left), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&Chart(), &move);
  EXPECT_EQ(Chart().Crosshair(), Chart().FirstShown());
  EXPECT_EQ(Info(), InfoOf(Chart().FirstShown()));

  // A marked day says so, under the crosshair as anywhere.
  const auto marked = std::find_if(Chart().Marks().begin(), Chart().Marks().end(),
                                   [](Divergence mark) { return mark != Divergence::kNone; });
  ASSERT_NE(marked, Chart().Marks().end()) << "a year of the simulator's days has a divergence";
  const int markedDay = static_cast<int>(marked - Chart().Marks().begin());
  while (Chart().Crosshair() > markedDay) Press(Qt::Key_Left);
  while (Chart().Crosshair() < markedDay) Press(Qt::Key_Right);
  EXPECT_NE(Info().find("背离"), std::string::npos) << Info();

  // With the crosshair gone, the label falls back to the last day in view, FirstShown() +
  // ShownCount() - 1.
  Press(Qt::Key_Escape);
  EXPECT_EQ(Chart().Crosshair(), std::nullopt);
  EXPECT_EQ(Info(), InfoOf(Chart().FirstShown() + Chart().ShownCount() - 1))
      << "without a crosshair: the last day in view";
}

TEST_F(KlineWindow, TheClassicSourceShowsTheNoticeAndItsButtonSwitches) {
  // Toggle leaves the live source, so the notice shows in place of the chart and no candles are
  // asked for. The notice's button switches back and loads them.
  source.Toggle(form, state.status);
  ASSERT_FALSE(source.Live());
  Query("600000");
  ShowPage();
  EXPECT_TRUE(Page().Notice()->isVisible());
  EXPECT_FALSE(Chart().isVisible());
  EXPECT_TRUE(Chart().Days().empty());
  EXPECT_EQ(CandleRequests(), 0);

  Page().Notice()->Button()->click();
  testing::SettleQueries();
  EXPECT_TRUE(source.Live());
  EXPECT_FALSE(Page().Notice()->isVisible());
  EXPECT_TRUE(Chart().isVisible());
  EXPECT_FALSE(Chart().Days().empty());
}

// Forward-adjusted unless the user chooses otherwise; the choice asks again and is kept.
TEST_F(KlineWindow, ThePricesAreForwardAdjustedUnlessChosenOtherwise) {
  // The query string of the newest candle request in the log, or empty if there is none.
  const auto lastCandleAsk = [this] {
    std::string query;
    for (const sim::LoggedRequest& request : simulator.RequestLog()) {
      if (request.path == kCandlePath) query = request.query;
    }
    return query;
  };
  Query("600000");
  ShowPage();
  EXPECT_NE(lastCandleAsk().find("fqt=1"), std::string::npos) << lastCandleAsk();

  QComboBox* choice = Page().AdjustChoice();
  const int unadjusted = choice->findText(Utf8ToQString(u8"不复权"));
  ASSERT_GE(unadjusted, 0);
  // The log is cleared first, so the count below covers only the re-ask caused by the new choice.
  simulator.ClearRequestLog();
  choice->setCurrentIndex(unadjusted);
  Q_EMIT choice->activated(unadjusted);
  testing::SettleQueries();
  EXPECT_EQ(CandleRequests(), 1);
  EXPECT_NE(lastCandleAsk().find("fqt=0"), std::string::npos) << lastCandleAsk();
  EXPECT_FALSE(Chart().Days().empty());

  OpenWorkspace();
  EXPECT_EQ(Page().AdjustChoice()->currentIndex(), unadjusted) << "kept for the next start";
}

TEST_F(KlineWindow, TheSecondOpenReadsTheCandlesFromTheStore) {
  Query("600000");
  ShowPage();
  const std::vector<KlineDay> first = Chart().Days();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(CandleRequests(), 1) << "a year of candles is one request";
  // Flushed so the stored candles are in the file before the workspace is built again.
  store->Flush();

  OpenWorkspace();
  // Cleared after the reopen, so only ShowPage's requests are counted: 0, because with storeNow at
  // 17:00 every day is closed.
  simulator.ClearRequestLog();
  ShowPage();
  EXPECT_EQ(Page().Code(), "600000") << "the page starts on the main window's code";
  EXPECT_EQ(Chart().Days(), first);
  EXPECT_EQ(CandleRequests(), 0) << "the closed days are all stored";
}

TEST_F(KlineWindow, TheMenuExportsTheDaysInViewAndThePicture) {
  Query("600000");
  ShowPage();
  const int days = 60;
  Page().DayChoice()->setCurrentIndex(Page().DayChoice()->findData(days));
  Q_EMIT Page().DayChoice()->activated(Page().DayChoice()->findData(days));
  QString answered;
  // The lambda returns answered by reference, so each trigger saves to the path set just before
  // it. The asker is reset at the end.
  SetSavePathAsker(
      [&answered](QWidget*, const QString&, const QString&, const QString&) { return answered; });
  // Finds a chart menu action by its visible text; nullptr if there is none.
  const auto action = [this](std::u8string_view text) -> QAction* {
    for (QAction* candidate : Chart().actions()) {
      if (candidate->text() == Utf8ToQString(text)) return candidate;
    }
    return nullptr;
  };
  ASSERT_NE(action(u8"导出CSV…"), nullptr);
  ASSERT_NE(action(u8"保存图片…"), nullptr);

  answered = folder.filePath(QStringLiteral("days.csv"));
  action(u8"导出CSV…")->trigger();
  QFile csv(answered);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Split on CRLF with empty parts dropped, so a final line end adds no line: 60 days give 61
  // lines, the last one the fixture date.
  const QStringList lines =
      QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), days + 1) << "a heading and the days in view";
  EXPECT_TRUE(lines.front().contains(Utf8ToQString(u8"主力净流入(元)")));
  EXPECT_TRUE(lines.back().startsWith(QString::fromLatin1(testing::kFixtureDate)));

  answered = folder.filePath(QStringLiteral("chart.png"));
  action(u8"保存图片…")->trigger();
  const QImage picture(answered);
  EXPECT_FALSE(picture.isNull());
  // The saved picture is at least as wide as the chart widget.
  EXPECT_GE(picture.width(), Chart().width());
  SetSavePathAsker(nullptr);
  EXPECT_EQ(dialogs.messages.size(), 2u) << "each save is told";
}

// The minutes view shows the fixture day's minutes with a main net on the last one. Going back to
// days restores the label of the last day.
TEST_F(KlineWindow, TodaysMinutesComeWithTheDaysFlow) {
  Query("600000");
  ShowPage();
  Page().MinutesChoice()->click();
  testing::SettleQueries();
  ASSERT_TRUE(Chart().MinutesShown());
  const IntradayChart& minutes = Chart().Minutes();
  ASSERT_FALSE(minutes.minutes.empty());
  EXPECT_EQ(minutes.day, testing::kFixtureDate);
  EXPECT_TRUE(minutes.minutes.back().mainNet.has_value());
  EXPECT_EQ(Info(), GbkToUtf8(MinuteInfoText(minutes)));
  Page().DaysChoice()->click();
  EXPECT_FALSE(Chart().MinutesShown());
  EXPECT_EQ(Info(), InfoOf(static_cast<int>(Chart().Days().size()) - 1));
}

}  // namespace
}  // namespace zembrin
