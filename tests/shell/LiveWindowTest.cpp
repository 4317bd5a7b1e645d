// SPDX-License-Identifier: GPL-3.0-or-later
// A whole window in live mode against the in-process simulator, which speaks the live services'
// formats: every page filled from the live services, the bulletin still from its own site, and
// the switch back to the classic sites without a restart. The pacer's clock moves only when the
// fetcher waits, so the one-request-a-second rule costs no time here.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QCoreApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "components/WindowDesign.h"
#include "drawing/CurvePainter.h"
#include "shell/EventBinding.h"
#include "shell/Handlers.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "sources/LiveFetch.h"
#include "tests/shell/PageQueries.h"
#include "tests/support/FormFixture.h"
#include "tests/support/SettleQueries.h"
#include "tests/support/SteppedClock.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

live::LiveHosts SimulatedLiveHosts(const std::string& hostPort) {
  const auto reading = live::ReadLiveHosts(
      [&](std::string_view name) -> std::optional<Text> {
        if (name == live::kLiveAllVariable) return hostPort;
        return std::nullopt;
      },
      LiveBaseOf);
  EXPECT_TRUE(reading.badVariable.empty());
  return reading.hosts;
}

// The pages with each kept board choice counted, where the window keeps it in its settings.
class CountedPages final : public WindowPages {
 public:
  using WindowPages::WindowPages;
  void KeepBoardChoice() override { ++keptChoices; }
  int keptChoices = 0;
};

class LiveWindow : public testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    fetcher.emplace(SimulatedLiveHosts(simulator.HostPort()),
                    testing::SteppedClock(now, [this](LiveMillis) {
                      if (auto act = std::exchange(onWait, nullptr)) act();
                    }));
    pages.emplace(form, state, source, sites, *fetcher);
    OnMainWindowCreated(form, *pages);
    source.Show(form, state.status);
  }
  void TearDown() override {
    pages->StopGraphics();
    FormWithSimulator::TearDown();
  }

  LiveMillis now = 0;
  std::function<void()> onWait;  // once, inside the next wait for a host's turn
  std::optional<LiveFetcher> fetcher;
  SourceSwitch source{DataSource::kLive, nullptr};
  QueryState state;
  std::optional<CountedPages> pages;  // after the fetcher, whose sinks it clears
};

TEST_F(LiveWindow, AQueryFillsTheFlowGridWithLiveColumnsAndTheQuote) {
  TypeCode("600000");
  QCoro::waitFor(OnQueryClicked(form, state, *pages));
  EXPECT_TRUE(dialogs.messages.empty());
  GridControl& grid = form.高级表格;
  EXPECT_EQ(grid.CellText(0, 3), Gbk(u8"主力占比"));
  EXPECT_EQ(grid.CellText(0, 8), Gbk(u8"超大占比"));
  EXPECT_EQ(grid.CellText(1, 0), testing::kFixtureDate);  // newest day first
  EXPECT_EQ(grid.CellText(6, 0), Gbk(u8"数据总汇 "));     // the combo's 5 days
  EXPECT_EQ(grid.CellText(6, 8), "");
  EXPECT_NE(grid.CellText(1, 9).find('.'), Text::npos);
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"浦发银行"));
  EXPECT_EQ(form.标签_行情站号.Caption(), Gbk(u8"当前行情站 ①"));
  EXPECT_EQ(form.标签_通道显示.Caption(), Gbk(u8"实时数据源"));
  EXPECT_EQ(form.标签_数据源.Caption(), Gbk(u8"数据源: 实时"));
  EXPECT_FALSE(form.标签1.Caption().empty()) << "the 3-day sum";
  EXPECT_FALSE(form.简单超文本框_通告.Content().empty()) << "the board keeps its own site";
}

TEST_F(LiveWindow, TheRealTimeGridHasOneRowPerFiveMinutes) {
  form.单选框_实时.SetSelected(true);
  form.单选框_历史.SetSelected(false);
  TypeCode("000001");
  QCoro::waitFor(OnQueryClicked(form, state, *pages));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.高级表格.CellText(1, 0), "09:35");
  EXPECT_EQ(form.高级表格.CellText(48, 0), "15:00");
  EXPECT_EQ(form.高级表格.CellText(49, 0), Gbk(u8"数据总汇 "));
  ASSERT_TRUE(form.高级表格.CellNumber(49, 9));
  EXPECT_EQ(form.标签6.Caption(),
            FigureText(*form.高级表格.CellNumber(49, 9), PageCell::Form::kWan, FigureWidth::kLabel))
      << "the day's main net, short enough for its label";
}

constexpr testing::PageCase kPageCases[] = {
    {"SectorRanking", 1,
     [](const MainForm& f) {
       return f.高级表格_板块.CellText(1, 0) != "" &&
              f.高级表格_板块.CellText(0, 1) == Gbk(u8"领涨股");
     }},
    {"StockScores", 2,
     [](const MainForm& f) { return f.高级表格_个股门诊.CellText(0, 0) == Gbk(u8"主力成本"); }},
    {"HolderClasses", 3,
     [](const MainForm& f) { return FindText(f.标签_明细日期.Caption(), Gbk(u8"报告日期")) == 1; }},
    {"HolderCounts", 4,
     [](const MainForm& f) { return f.标签_帐号.Caption() == Gbk(u8"近20期股东户数增减趋势线"); }},
    {"NetFlowTrend", 5,
     [](const MainForm& f) {
       return FindText(f.标签_净流趋势提示.Caption(), Gbk(u8"趋势分析线")) > 0;
     }},
};

TEST_F(LiveWindow, EveryPageFillsFromTheLiveServices) {
  TypeCode("600519");
  testing::ExpectEachPageFills(form, *pages, dialogs, kPageCases);
  // The chart's cost line is the live clinic's main cost.
  EXPECT_EQ(form.标签_成本显示1.Caption(), form.高级表格_个股门诊.CellText(0, 1));
}

TEST_F(LiveWindow, TheSectorPageRanksTheChosenBoardsAndTheClassicPageHasNoChoice) {
  const ControlDesign* frame = FindControlDesign(u8"外形框_板块");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(form.组合框_板块类别.Visible());
  EXPECT_TRUE(form.组合框_板块周期.Visible());
  EXPECT_EQ(form.组合框_板块类别.ItemText(1), Gbk(u8"概念"));
  EXPECT_EQ(form.组合框_板块周期.ItemText(2), Gbk(u8"10日"));
  // The grid starts below the boxes, so that neither hides a row.
  EXPECT_GE(form.外形框_板块.Top(), form.组合框_板块类别.Top() + form.组合框_板块类别.Height());

  QCoro::waitFor(pages->QuerySectorFlow());
  EXPECT_EQ(form.高级表格_板块.RowCount(), 36) << "34 industry sectors and a new board";
  form.组合框_板块类别.SetCurrentSelection(1);
  form.组合框_板块周期.SetCurrentSelection(1);
  const int& kept = pages->keptChoices;
  QCoro::waitFor(OnBoardChoiceChanged(*pages));
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(form.高级表格_板块.RowCount(), 142) << "140 concept boards over two pages";
  EXPECT_EQ(form.高级表格_板块.ToolTip(), "");
  EXPECT_TRUE(dialogs.messages.empty());

  source.Toggle(form, state.status);
  EXPECT_FALSE(form.组合框_板块类别.Visible());
  EXPECT_FALSE(form.组合框_板块周期.Visible());
  EXPECT_EQ(form.外形框_板块.Top(), frame->rect.top);
  EXPECT_EQ(form.外形框_板块.Height(), frame->rect.height);
  QCoro::waitFor(pages->QuerySectorFlow());
  EXPECT_EQ(form.高级表格_板块.CellText(0, 1), Gbk(u8"股票数量")) << "the classic board";
}

TEST_F(LiveWindow, PressingTheSourceLabelGoesBackToTheClassicSites) {
  TypeCode("600000");
  source.Toggle(form, state.status);
  QCoro::waitFor(OnQueryClicked(form, state, *pages));
  EXPECT_EQ(form.高级表格.CellText(0, 3), Gbk(u8"换 手 率"));
  EXPECT_EQ(form.标签_通道显示.Caption(), Gbk(u8"当前数据站 ②"));
  EXPECT_EQ(form.标签_数据源.Caption(), Gbk(u8"数据源: 经典"));
}

TEST_F(LiveWindow, ADeadLiveHostGivesTheDesignedMessageAndAPause) {
  ASSERT_TRUE(simulator.SetFault("livehistory", "reset"));
  TypeCode("600000");
  QCoro::waitFor(OnQueryClicked(form, state, *pages));
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages[0].text, Gbk(u8"数据链接失败,请稍后重试"));
  EXPECT_EQ(form.标签_通道显示.Caption(), Gbk(u8"实时源 退避 2 秒"));
}

// The user asks for another stock while the first query waits for the quote host's turn: the
// first query sends nothing more and leaves the window to the second.
TEST_F(LiveWindow, AQueryStartedWhileAnotherWaitsWins) {
  TypeCode("600000");
  onWait = [this] {
    TypeCode("000001");
    QCoro::waitFor(OnQueryClicked(form, state, *pages));
  };
  QCoro::waitFor(OnQueryClicked(form, state, *pages));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"平安银行"));
  EXPECT_EQ(form.标签_代码显示.Caption(), "(000001)");
  EXPECT_EQ(state.quote.name, Gbk(u8"平安银行"));
}

// A user holding Enter against a slow host: each press arrives from the event loop while the
// queries of the presses before still wait. Every press is handled at the same depth of the
// stack, and the last code typed is the one shown.
TEST_F(LiveWindow, AHeldEnterKeyNeitherDeepensTheStackNorLosesTheLastCode) {
  constexpr int kPresses = 2000;
  fetcher.emplace(SimulatedLiveHosts(simulator.HostPort()));  // the real clock and pacing
  ASSERT_TRUE(simulator.SetFault("livehistory", "delay", 300));
  ConnectHandlers(form, state, *pages);
  const char* const codes[] = {"000001", "600000"};
  int presses = 0;
  std::uintptr_t firstDepth = 0;
  std::uintptr_t deepest = 0;
  QTimer typing;
  typing.setInterval(0);
  QObject::connect(&typing, &QTimer::timeout, [&] {
    const int marker = presses;
    const auto depth = reinterpret_cast<std::uintptr_t>(&marker);
    if (presses == 0) firstDepth = deepest = depth;
    deepest = std::min(deepest, depth);  // the stack grows downwards
    TypeCode(codes[presses % 2]);
    QTest::keyClick(form.编辑框_股票代码.Widget(), Qt::Key_Return);
    if (++presses == kPresses) typing.stop();
  });
  typing.start();
  while (presses < kPresses) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  testing::SettleQueries();
  EXPECT_LT(firstDepth - deepest, 4096u) << "a press ran inside an older query's wait";
  const char* last = codes[(kPresses - 1) % 2];
  EXPECT_EQ(form.标签_代码显示.Caption(), JoinTexts("(", last, ")"));
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"浦发银行"));
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LiveWindow, AnUnknownCodeHasNoData) {
  TypeCode("600001");
  QCoro::waitFor(OnQueryClicked(form, state, *pages));
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages[0].text, Gbk(u8"抱歉,暂无该股票数据"));
}

}  // namespace
}  // namespace zembrin
