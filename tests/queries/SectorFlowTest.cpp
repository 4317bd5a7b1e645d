// SPDX-License-Identifier: GPL-3.0-or-later
// The sector query: the board fetched from the classic site or the simulator into the grid.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

#include "pages/SectorPage.h"
#include "queries/SectorFlow.h"
#include "tests/support/FlowFixtures.h"
#include "tests/support/FormFixture.h"
#include "tests/support/PagesFixtures.h"
#include "tests/support/WindowQueries.h"

namespace zembrin {
namespace {

using pages_test::ReadFixture;

// The fixture site serves fixed pages at given paths and records each request.
class SectorQueryOnSite : public flow_test::FormWithFixtureSite {};

TEST_F(SectorQueryOnSite, BoardPageThroughTheQuery) {
  site.Serve("/board.html", ReadFixture("sector_board.html"));
  // The code box is left empty to show the query still asks for the same single path.
  TypeCode("");  // the board does not depend on the code
  QCoro::waitFor(QuerySectorFlow(form, state, sites));
  EXPECT_EQ(site.Requests(), std::vector<std::string>{"/board.html"});
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(form.高级表格_板块.RowCount(), 20);
  // The grid has 20 rows, and the first sector name is taken from the fixture page.
  EXPECT_EQ(form.高级表格_板块.CellText(1, 0), Gbk(u8"礦業"));
}

class SectorQuery : public zembrin::testing::FormWithSimulator {};

TEST_F(SectorQuery, SimulatedBoardFillsTheGrid) {
  QCoro::waitFor(QuerySectorFlow(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  GridControl& grid = form.高级表格_板块;
  ASSERT_GE(grid.RowCount(), 20);
  EXPECT_EQ(grid.CellText(0, 0), Gbk(u8"板块名称"));
  // Row 0 is the header. Every row after it has a name with no '>' left from the page's markup and
  // a filled column 9.
  for (int row = 1; row < grid.RowCount(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_NE(grid.CellText(row, 0), "");
    EXPECT_EQ(FindText(grid.CellText(row, 0), ">"), -1);
    EXPECT_NE(grid.CellText(row, 9), "");
  }
}

// The live board sets state.sectorRealTime and column 2's header. After the fault is cleared, a
// plain board leaves that header as it is.
TEST_F(SectorQuery, LiveBoardKeepsTheVolumeHeaderAfterwards) {
  ASSERT_TRUE(simulator.SetFault("board", "live"));
  QCoro::waitFor(QuerySectorFlow(form, state, sites));
  GridControl& grid = form.高级表格_板块;
  EXPECT_TRUE(state.sectorRealTime);
  EXPECT_EQ(grid.CellText(0, 2), Gbk(u8"现成交量"));
  simulator.ClearFaults();
  QCoro::waitFor(QuerySectorFlow(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(grid.CellText(0, 2), Gbk(u8"现成交量"));
  EXPECT_NE(grid.CellText(1, 9), "");
}

struct SiteFaultCase {
  const char* kind;
  const char8_t* message;
};

TEST_F(SectorQuery, SiteFaultsShowTheirMessageAndKeepTheGrid) {
  const SiteFaultCase cases[] = {
      {"empty", u8"板块资金数据连接失败，请过些时间再试！"},
      {"reset", u8"板块资金数据连接失败，请过些时间再试！"},
      {"nodata", u8"暂无板块资金数据！"},
      {"single", u8"暂无板块资金数据！"},
  };
  // A healthy query fills the grid first, so every failing case can be checked against that row
  // count and first sector.
  QCoro::waitFor(QuerySectorFlow(form, state, sites));
  GridControl& grid = form.高级表格_板块;
  const int rows = grid.RowCount();
  const Text firstSector = grid.CellText(1, 0);
  for (const SiteFaultCase& c : cases) {
    SCOPED_TRACE(c.kind);
    dialogs.messages.clear();
    ASSERT_TRUE(simulator.SetFault("board", c.kind));
    // "empty" and "reset" give the connection message, while "nodata" and "single" give the
    // no-data message. Either way the grid keeps what it showed.
    QCoro::waitFor(QuerySectorFlow(form, state, sites));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text, Gbk(c.message));
    EXPECT_EQ(grid.RowCount(), rows);
    EXPECT_EQ(grid.CellText(1, 0), firstSector);
    // The fault is cleared so that the next case sets its own onto a clean simulator.
    simulator.ClearFaults();
  }
}

TEST_F(SectorQuery, DeadSiteShowsTheConnectionMessage) {
  // With the simulator stopped, the failed connection gets the same message as an empty or reset
  // answer, under the notice title.
  simulator.Stop();
  QCoro::waitFor(QuerySectorFlow(form, state, sites));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.front().text, Gbk(u8"板块资金数据连接失败，请过些时间再试！"));
  EXPECT_EQ(dialogs.messages.front().title, pages_test::NoticeTitle());
}

}  // namespace
}  // namespace zembrin
