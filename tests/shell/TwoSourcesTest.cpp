// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator draws the classic pages and the live services' replies from one market model:
// the same stock and day give the same close and change through either source, and the same
// money flow where both formats carry it, within the classic pages' rounding.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <cmath>
#include <map>
#include <optional>

#include "queries/CapitalFlow.h"
#include "sources/LiveFetch.h"
#include "sources/LiveMarketSource.h"
#include "tests/support/FormFixture.h"
#include "tests/support/LiveHostsAt.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/WindowQueries.h"
#include "views/FlowView.h"

namespace zembrin {
namespace {

// One day's row of the flow grid, as numbers.
using DayFigures = std::array<double, kFlowColumns>;

std::map<Text, DayFigures> RowsByDay(const GridControl& grid) {
  std::map<Text, DayFigures> rows;
  // Row 0 is the heading, the last row the summary.
  for (int row = 1; row + 1 < grid.RowCount(); ++row) {
    const Text day = grid.CellText(row, kDateColumn);
    if (day.empty()) continue;
    DayFigures figures{};
    for (int column = 1; column < kFlowColumns; ++column) {
      // The number the cell stands for: a live amount's text carries its unit.
      figures[static_cast<std::size_t>(column)] =
          grid.CellNumber(row, column).value_or(TextToNumber(grid.CellText(row, column)));
    }
    rows[day] = figures;
  }
  return rows;
}

class TwoSources : public testing::FormWithSimulator {
 protected:
  void SetUp() override {
    FormWithSimulator::SetUp();
    fetcher.emplace(testing::LiveHostsAt(simulator.HostPort()), testing::SteppedClock(now));
  }

  std::map<Text, DayFigures> Classic(const char* code) {
    MainForm classic;
    classic.SetDialogs(&dialogs);
    QueryState classicState;
    Prepare(classic, code);
    QCoro::waitFor(QueryCapitalFlow(classic, classicState, sites));
    classic.SetDialogs(nullptr);
    return RowsByDay(classic.高级表格);
  }

  std::map<Text, DayFigures> Live(const char* code) {
    MainForm live;
    live.SetDialogs(&dialogs);
    QueryState liveState;
    Prepare(live, code);
    PageViews views(live);
    LiveMarketSource source(*fetcher, nullptr);
    QCoro::waitFor(QueryCapitalFlow(views, liveState, source));
    live.SetDialogs(nullptr);
    return RowsByDay(live.高级表格);
  }

  static void Prepare(MainForm& window, const char* code) {
    window.单选框_历史.SetSelected(true);
    window.组合框1.SetCurrentSelection(2);  // 10 days
    window.编辑框_股票代码.SetContent(code);
  }

  LiveMillis now = 0;
  std::optional<LiveFetcher> fetcher;
};

TEST_F(TwoSources, GiveTheSameDaysFiguresForTheSameStock) {
  // Classic columns: 1 change %, 2 close, 5 5-20万, 6 20-50万, 7 50万以上, 8 百万以上 (万元).
  // Live columns: 1 change %, 2 close, 5 中单, 6 大单, 7 超大单, 9 主力净流入 (万元).
  for (const char* code : {"600000", "000001", "600519"}) {
    SCOPED_TRACE(code);
    const std::map<Text, DayFigures> classic = Classic(code);
    const std::map<Text, DayFigures> live = Live(code);
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
    ASSERT_GE(classic.size(), 9u);
    int compared = 0;
    for (const auto& [day, c] : classic) {
      const auto found = live.find(day);
      if (found == live.end()) continue;
      SCOPED_TRACE(day);
      const DayFigures& l = found->second;
      ++compared;
      EXPECT_NEAR(l[1], c[1], 0.006) << "change %";
      EXPECT_NEAR(l[2], c[2], 0.006) << "close";
      EXPECT_NEAR(l[5], c[5], 0.011) << "5-20万: the medium orders";
      EXPECT_NEAR(l[9], c[6] + c[7], 0.021) << "over 20万: the main force";
      if (c[8] != 0) {
        EXPECT_NEAR(l[7], c[8], 0.011) << "over 100万: the super-large orders";
      }
    }
    EXPECT_GE(compared, 9) << "both sources show the same trading days";
  }
}

}  // namespace
}  // namespace zembrin
