// SPDX-License-Identifier: GPL-3.0-or-later
// The sector board: from page text to rows, and from rows to the sector grid.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

#include "pages/SectorPage.h"
#include "queries/SectorFlow.h"
#include "tests/queries/FlowFixtures.h"
#include "tests/queries/PagesFixtures.h"
#include "tests/support/FormFixture.h"
#include "tests/support/WindowQueries.h"

namespace zembrin {
namespace {

using pages_test::ReadFixture;

constexpr Colour kCyan = 0xFFFF00;
constexpr Colour kGrey = 0x808080;
constexpr Colour kLightYellow = 0x50FFFF;
constexpr Colour kSkyBlue = 0xF4E202;
constexpr Colour kRed = 0x5050FF;

// A row's cells as the grid shows them.
std::array<Text, kSectorColumns> Texts(const SectorRow& row) {
  std::array<Text, kSectorColumns> texts;
  for (std::size_t column = 0; column < row.size(); ++column) texts[column] = CellText(row[column]);
  return texts;
}

// A board of `rows` sectors with `cells` cells each; cell k of row r reads "r<r>c<k>", and the
// cells of every third row are negative.
Text Board(int rows, int cells) {
  Text page = "<html><table><thead><tr><th>name</th></tr></thead><tbody>";
  for (int r = 1; r <= rows; ++r) {
    page += "\n<tr>";
    for (int k = 0; k < cells; ++k) {
      page += "<td>" + std::string(r % 3 == 0 ? "-" : "") + "r" + std::to_string(r) + "c" +
              std::to_string(k) + "</td>";
    }
    page += "</tr>";
  }
  return page + "\n</tbody></table></html>";
}

Text Cell(int row, int cell) {
  // Appended rather than "literal" + std::to_string(...): GCC 12 at -O3 warns falsely (-Wrestrict,
  // GCC bug 105651) on the insert at the front that operator+ makes of it.
  return std::string("r").append(std::to_string(row)).append("c").append(std::to_string(cell));
}

struct BrokenBoardCase {
  const char* name;
  Text page;
  SectorPageStatus status;
  int pieceCount;
};

TEST(SectorPage, PagesWithoutNineteenSectorsAreRefused) {
  const BrokenBoardCase cases[] = {
      {"empty page (failed fetch)", "", SectorPageStatus::kNoTableBody, 0},
      {"no table at all", "<html><body>busy</body></html>", SectorPageStatus::kNoTableBody, 0},
      {"body never closed", "</thead><tbody><tr><td>a</td></tr>", SectorPageStatus::kNoTableBody,
       0},
      {"empty body", "</thead><tbody></tbody></table>", SectorPageStatus::kNoTableBody, 0},
      {"18 sectors: 19 pieces", Board(18, 12), SectorPageStatus::kTooFewSectors, 19},
      {"19 sectors: 20 pieces", Board(19, 12), SectorPageStatus::kOk, 20},
  };
  for (const BrokenBoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SectorPage page = ParseSectorPage(c.page);
    EXPECT_EQ(page.status, c.status);
    if (c.status != SectorPageStatus::kNoTableBody) {
      EXPECT_EQ(page.pieceCount, c.pieceCount);
    }
    EXPECT_EQ(CountOf(page.rows), c.status == SectorPageStatus::kOk ? c.pieceCount - 1 : 0);
  }
}

TEST(SectorPage, CapitalisedTagsLinksAndFontsGiveTheVisibleText) {
  const SectorPage page = ParseSectorPage(ReadFixture("sector_board.html"));
  ASSERT_EQ(page.status, SectorPageStatus::kOk);
  ASSERT_EQ(page.pieceCount, 20);
  ASSERT_EQ(CountOf(page.rows), 19);
  // The trail bytes of 礦業 are "V" and "I": lowering the page must leave them alone.
  const std::array<Text, kSectorColumns> first = {
      Gbk(u8"礦業"), "-3", "1.25%", "-1200.5", "300", "400", "500", "600", "700", "-1500.25"};
  EXPECT_EQ(Texts(page.rows.front()), first);
  EXPECT_EQ(CellText(page.rows.back()[0]), Gbk(u8"军工"));
  EXPECT_EQ(CellText(page.rows.back()[9]), "-1018.75");
  EXPECT_FALSE(page.lastRowLacksNetFlow);
}

TEST(SectorPage, RealTimeBoardHasNoNetFlow) {
  const SectorPage page = ParseSectorPage(ReadFixture("sector_realtime.html"));
  ASSERT_EQ(page.status, SectorPageStatus::kOk);
  ASSERT_EQ(CountOf(page.rows), 19);
  EXPECT_EQ(CellText(page.rows.front()[8]), "700");
  EXPECT_EQ(CellText(page.rows.front()[9]), "");
  EXPECT_TRUE(page.lastRowLacksNetFlow);
}

struct ShortRowCase {
  const char* name;
  int cells;
};

TEST(SectorPage, ShortRowsLeaveTheirMissingCellsEmpty) {
  const ShortRowCase cases[] = {{"no cell", 0},
                                {"one cell", 1},
                                {"nine cells", 9},
                                {"eleven cells", 11},
                                {"twelve cells", 12}};
  for (const ShortRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SectorPage page = ParseSectorPage(Board(19, c.cells));
    ASSERT_EQ(page.status, SectorPageStatus::kOk);
    ASSERT_EQ(CountOf(page.rows), 19);
    for (int column = 0; column < kSectorColumns; ++column) {
      const int source = column == 9 ? 11 : column;
      EXPECT_EQ(CellText(page.rows[1][static_cast<std::size_t>(column)]),
                source < c.cells ? Cell(2, source) : Text())
          << "column " << column;
    }
    EXPECT_EQ(page.lastRowLacksNetFlow, c.cells < 12);
  }
}

// Only a row that ends before its net-flow cell marks the real-time board; a blank cell does not.
TEST(SectorPage, BlankNetFlowCellIsNotTheRealTimeBoard) {
  const SectorPage page = ParseSectorPage(ReplaceAll(Board(19, 12), "r19c11", "&nbsp;"));
  ASSERT_EQ(page.status, SectorPageStatus::kOk);
  EXPECT_TRUE(page.rows.back()[9].Empty());
  EXPECT_FALSE(page.lastRowLacksNetFlow);
}

class SectorGrid : public pages_test::OffscreenForm {
 protected:
  GridControl& grid = form.高级表格_板块;

  void Show(const Bytes& page) { ShowSectorFlow(form, state, ParseSectorPage(page)); }
};

TEST_F(SectorGrid, BoardFillsNineteenRowsUnderTheHeaders) {
  Show(ReadFixture("sector_board.html"));
  EXPECT_EQ(OnlyMessage(), "");
  ASSERT_EQ(grid.RowCount(), 20);
  const char8_t* headers[] = {u8"板块名称",  u8"股票数量", u8"平均涨幅",  u8"20万以下",
                              u8"20-50万",   u8"50-100万", u8"100万以上", u8"500万以上",
                              u8"800万以上", u8"净 流 入"};
  for (int column = 0; column < kSectorColumns; ++column) {
    EXPECT_EQ(grid.CellText(0, column), Gbk(headers[column])) << "column " << column;
    EXPECT_EQ(grid.CellTextColour(0, column), kLightYellow) << "column " << column;
    EXPECT_EQ(grid.CellAlignment(0, column), TextAlign::kCentre) << "column " << column;
  }
  EXPECT_EQ(grid.CellText(1, 0), Gbk(u8"礦業"));
  EXPECT_EQ(grid.CellText(1, 9), "-1500.25");
  EXPECT_EQ(grid.CellText(19, 0), Gbk(u8"军工"));
  EXPECT_EQ(grid.CellText(19, 9), "-1018.75");
  EXPECT_EQ(grid.CellAlignment(1, 0), TextAlign::kRight);
  EXPECT_EQ(grid.CellAlignment(19, 9), TextAlign::kRight);
  EXPECT_EQ(grid.ColumnWidth(0), 68);
  EXPECT_EQ(grid.ColumnWidth(5), 59);
}

struct ColourCase {
  const char* name;
  int row;
  int column;
  Colour colour;
};

TEST_F(SectorGrid, NamesCyanCountsGreyFiguresBySign) {
  Show(ReadFixture("sector_board.html"));
  const ColourCase cases[] = {
      {"sector name", 1, 0, kCyan},        {"negative stock count stays grey", 1, 1, kGrey},
      {"rising average", 1, 2, kRed},      {"falling small orders", 1, 3, kSkyBlue},
      {"rising large orders", 1, 8, kRed}, {"negative net flow", 1, 9, kSkyBlue},
      {"positive net flow", 2, 9, kRed},   {"last row, negative", 19, 9, kSkyBlue},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid.CellTextColour(c.row, c.column), c.colour);
  }
}

TEST_F(SectorGrid, RealTimeHeaderStaysOnceSeen) {
  Show(ReadFixture("sector_board.html"));
  EXPECT_EQ(grid.CellText(0, 2), Gbk(u8"平均涨幅"));
  Show(ReadFixture("sector_realtime.html"));
  EXPECT_TRUE(state.sectorRealTime);
  EXPECT_EQ(grid.CellText(0, 2), Gbk(u8"现成交量"));
  EXPECT_EQ(grid.CellText(1, 9), "");
  Show(ReadFixture("sector_board.html"));
  EXPECT_TRUE(state.sectorRealTime);
  EXPECT_EQ(grid.CellText(0, 2), Gbk(u8"现成交量"));
  EXPECT_EQ(grid.CellText(1, 9), "-1500.25");
}

struct FailedBoardCase {
  const char* name;
  Text page;
  const char8_t* message;
};

TEST_F(SectorGrid, FailedBoardKeepsThePreviousGrid) {
  const FailedBoardCase cases[] = {
      {"empty page", "", u8"板块资金数据连接失败，请过些时间再试！"},
      {"no table body", "<html>maintenance</html>", u8"板块资金数据连接失败，请过些时间再试！"},
      {"19 pieces", Board(18, 12), u8"暂无板块资金数据！"},
  };
  for (const FailedBoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    Show(ReadFixture("sector_board.html"));
    dialogs.messages.clear();
    Show(c.page);
    EXPECT_EQ(OnlyMessage(), Gbk(c.message));
    EXPECT_EQ(grid.RowCount(), 20);
    EXPECT_EQ(grid.CellText(1, 0), Gbk(u8"礦業"));
    EXPECT_EQ(grid.CellText(19, 9), "-1018.75");
  }
}

TEST_F(SectorGrid, ShortRowsClearTheCellsTheyLack) {
  Show(ReadFixture("sector_board.html"));
  Show(Board(19, 4));
  EXPECT_EQ(OnlyMessage(), "");
  ASSERT_EQ(grid.RowCount(), 20);
  EXPECT_EQ(grid.CellText(1, 3), Cell(1, 3));
  EXPECT_EQ(grid.CellText(1, 4), "");
  EXPECT_EQ(grid.CellText(1, 9), "");
  EXPECT_EQ(grid.CellTextColour(1, 9), kRed);
}

class SectorQueryOnSite : public flow_test::FormWithFixtureSite {};

TEST_F(SectorQueryOnSite, BoardPageThroughTheQuery) {
  site.Serve("/board.html", ReadFixture("sector_board.html"));
  TypeCode("");  // the board does not depend on the code
  QCoro::waitFor(QuerySectorFlow(form, state, sites));
  EXPECT_EQ(site.Requests(), std::vector<std::string>{"/board.html"});
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(form.高级表格_板块.RowCount(), 20);
  EXPECT_EQ(form.高级表格_板块.CellText(1, 0), Gbk(u8"礦業"));
}

class SectorQuery : public zembrin::testing::FormWithSimulator {};

TEST_F(SectorQuery, SimulatedBoardFillsTheGrid) {
  QCoro::waitFor(QuerySectorFlow(form, state, sites));
  EXPECT_TRUE(dialogs.messages.empty());
  GridControl& grid = form.高级表格_板块;
  ASSERT_GE(grid.RowCount(), 20);
  EXPECT_EQ(grid.CellText(0, 0), Gbk(u8"板块名称"));
  for (int row = 1; row < grid.RowCount(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_NE(grid.CellText(row, 0), "");
    EXPECT_EQ(FindText(grid.CellText(row, 0), ">"), -1);
    EXPECT_NE(grid.CellText(row, 9), "");
  }
}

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
  QCoro::waitFor(QuerySectorFlow(form, state, sites));
  GridControl& grid = form.高级表格_板块;
  const int rows = grid.RowCount();
  const Text firstSector = grid.CellText(1, 0);
  for (const SiteFaultCase& c : cases) {
    SCOPED_TRACE(c.kind);
    dialogs.messages.clear();
    ASSERT_TRUE(simulator.SetFault("board", c.kind));
    QCoro::waitFor(QuerySectorFlow(form, state, sites));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text, Gbk(c.message));
    EXPECT_EQ(grid.RowCount(), rows);
    EXPECT_EQ(grid.CellText(1, 0), firstSector);
    simulator.ClearFaults();
  }
}

TEST_F(SectorQuery, DeadSiteShowsTheConnectionMessage) {
  simulator.Stop();
  QCoro::waitFor(QuerySectorFlow(form, state, sites));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages.front().text, Gbk(u8"板块资金数据连接失败，请过些时间再试！"));
  EXPECT_EQ(dialogs.messages.front().title, pages_test::NoticeTitle());
}

}  // namespace
}  // namespace zembrin
