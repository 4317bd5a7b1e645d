// SPDX-License-Identifier: GPL-3.0-or-later
// A window's pages as the window's actions, on the classic source against the in-process simulator:
// a query typed by the user runs through the real queries, and the trend page asks for the flow
// query once when the flow grid is empty, and ends.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "drawing/CurvePainter.h"
#include "shell/Handlers.h"
#include "shell/SourceSwitch.h"
#include "shell/WindowPages.h"
#include "sources/LiveFetch.h"
#include "tests/shell/PageQueries.h"
#include "tests/support/FormFixture.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

class WindowPagesTest : public testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    pages.emplace(form, state, source, sites, fetcher);
    OnMainWindowCreated(form, *pages);  // as the program does: history mode, 5 days
  }
  void TearDown() override {
    pages->StopGraphics();
    FormWithSimulator::TearDown();
  }
  // Every data site at an address where nothing listens.
  void KillSites() {
    for (Text* host : {&sites.siteA, &sites.siteB, &sites.siteC, &sites.quote1, &sites.quote2}) {
      *host = "127.0.0.1:1";
    }
  }
  bool Charted() const {
    return FindText(form.标签_净流趋势提示.Caption(), Gbk(u8"趋势分析线")) > 0;
  }

  SourceSwitch source{DataSource::kClassic, nullptr};
  LiveFetcher fetcher{live::LiveHosts{}};  // never asked: the classic source is chosen
  std::optional<WindowPages> pages;
};

TEST_F(WindowPagesTest, TheWindowStartsWithTheFlowGridHeadersAndTheCurveOfOnePoint) {
  EXPECT_EQ(CurrentTrendCurve().points.size(), 1U);
  EXPECT_NE(form.高级表格.CellText(0, 1), "") << "the flow grid's titles before any query";
  pages->StopGraphics();
  EXPECT_TRUE(CurrentTrendCurve().points.empty()) << "closing the window empties the curve";
}

TEST_F(WindowPagesTest, AQueryFillsTheFlowGridAndTheQuoteAndLoadsTheBoard) {
  TypeCode("600000");
  QCoro::waitFor(OnQueryClicked(form, state, *pages));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"浦发银行"));
  EXPECT_NE(form.高级表格.CellText(1, 0), "");
  EXPECT_FALSE(state.account.boardPending);
  EXPECT_FALSE(form.简单超文本框_通告.Content().empty()) << "the board brought the notice";
}

TEST_F(WindowPagesTest, TheTrendPageRunsTheFlowQueryWhenTheFlowGridIsEmptyAndCharts) {
  form.高级选择夹1.SetCurrentPage(kChartPage);
  TypeCode("000001");
  QCoro::waitFor(pages->DrawNetFlowTrend());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.标签_股名显示.Caption(), Gbk(u8"平安银行"));
  EXPECT_NE(form.高级表格.CellText(1, 0), "");
  EXPECT_TRUE(Charted());
  EXPECT_GT(CurrentTrendCurve().points.size(), 1U);
}

// The page turned away while the flow query ran: the grid is filled, the chart is left for when
// its page shows again.
TEST_F(WindowPagesTest, TheTrendPageLeftDuringItsFlowQueryIsNotCharted) {
  form.高级选择夹1.SetCurrentPage(kChartPage);
  TypeCode("000001");
  QCoro::Task<> chart = pages->DrawNetFlowTrend();
  form.高级选择夹1.SetCurrentPage(0);
  QCoro::waitFor(std::move(chart));
  EXPECT_NE(form.高级表格.CellText(1, 0), "");
  EXPECT_FALSE(Charted());
}

// With the data sites dead, the flow grid stays empty: each way to the chart asks for the flow
// query once and ends, saying the failure once per flow query.
TEST_F(WindowPagesTest, AFailingFlowQueryIsAskedForOncePerChart) {
  KillSites();
  TypeCode("600000");
  form.高级选择夹1.SetCurrentPage(kChartPage);
  state.account.boardPending = false;
  const struct {
    const char* name;
    std::function<QCoro::Task<>()> run;
    std::size_t messages;
  } ways[] = {
      {"the chart alone: its flow query", [&] { return pages->DrawNetFlowTrend(); }, 1},
      {"the query button: its flow query, then the chart's",
       [&] { return OnQueryClicked(form, state, *pages); }, 2},
      {"the chart again, at the next action", [&] { return pages->DrawNetFlowTrend(); }, 1},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    dialogs.messages.clear();
    QCoro::waitFor(way.run());
    ASSERT_EQ(dialogs.messages.size(), way.messages);
    for (const auto& message : dialogs.messages) {
      EXPECT_EQ(message.text, Gbk(u8"数据链接失败,请稍后重试"));
    }
    EXPECT_FALSE(Charted());
    EXPECT_EQ(CurrentTrendCurve().points, std::vector<CurvePoint>{CurvePoint{}});
  }
}

constexpr testing::PageCase kPageCases[] = {
    {"SectorBoard", 1, [](const MainForm& f) { return f.高级表格_板块.CellText(1, 0) != ""; }},
    {"StockClinic", 2, [](const MainForm& f) { return f.高级表格_个股门诊.CellText(0, 1) != ""; }},
    {"HolderClasses", 3,
     [](const MainForm& f) { return FindText(f.标签_明细日期.Caption(), Gbk(u8"更新日期")) == 1; }},
    {"RetailTrend", 4, [](const MainForm& f) { return f.高级表格_帐号.CellText(0, 0) != ""; }},
    {"NetFlowTrend", 5,
     [](const MainForm& f) {
       return FindText(f.标签_净流趋势提示.Caption(), Gbk(u8"趋势分析线")) > 0;
     }},
};

TEST_F(WindowPagesTest, EveryPageQueryRunsWithoutAMessageForAKnownStock) {
  TypeCode("600519");
  testing::ExpectEachPageFills(form, *pages, dialogs, kPageCases);
}

}  // namespace
}  // namespace zembrin
