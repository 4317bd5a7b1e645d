// SPDX-License-Identifier: GPL-3.0-or-later
// The sector view: from the board's rows to the sector grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/SectorPage.h"
#include "tests/support/ClassicPages.h"
#include "tests/support/PagesFixtures.h"
#include "tests/support/WindowQueries.h"

namespace zembrin {
namespace {

using classic_pages::Board;
using classic_pages::Cell;

using pages_test::ReadFixture;

// Colours are written as 0xBBGGRR, so red's FF sits in the low byte.
constexpr Colour kCyan = 0xFFFF00;
constexpr Colour kGrey = 0x808080;
constexpr Colour kLightYellow = 0x50FFFF;
constexpr Colour kSkyBlue = 0xF4E202;
constexpr Colour kRed = 0x5050FF;

// Every Show in a test uses the same form and state, so each call sees what earlier ones left. The
// real-time and failure tests depend on this.
class SectorGrid : public pages_test::OffscreenForm {
 protected:
  GridControl& grid = form.高级表格_板块;

  // Parses the page and shows the result in one step. A page that fails leaves its message in the
  // dialogs.
  void Show(const Bytes& page) { ShowSectorFlow(form, state, ParseSectorPage(page)); }
};

TEST_F(SectorGrid, BoardFillsNineteenRowsUnderTheHeaders) {
  Show(ReadFixture("sector_board.html"));
  EXPECT_EQ(OnlyMessage(), "");
  // One header row plus the board's 19 sectors make 20 rows.
  ASSERT_EQ(grid.RowCount(), 20);
  const char8_t* headers[] = {u8"板块名称",  u8"股票数量", u8"平均涨幅",  u8"20万以下",
                              u8"20-50万",   u8"50-100万", u8"100万以上", u8"500万以上",
                              u8"800万以上", u8"净 流 入"};
  // kSectorColumns covers the ten headers listed.
  for (int column = 0; column < kSectorColumns; ++column) {
    EXPECT_EQ(grid.CellText(0, column), Gbk(headers[column])) << "column " << column;
    EXPECT_EQ(grid.CellTextColour(0, column), kLightYellow) << "column " << column;
    EXPECT_EQ(grid.CellAlignment(0, column), TextAlign::kCentre) << "column " << column;
  }
  EXPECT_EQ(grid.CellText(1, 0), Gbk(u8"礦業"));
  EXPECT_EQ(grid.CellText(1, 9), "-1500.25");
  EXPECT_EQ(grid.CellText(19, 0), Gbk(u8"军工"));
  EXPECT_EQ(grid.CellText(19, 9), "-1018.75");
  // Body cells are right-aligned, while header cells are centred.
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

// Names are cyan and counts stay grey even when negative. The figure columns follow their sign:
// red when rising, sky blue when falling.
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

// sectorRealTime in the shared state stays true once a real-time page has been shown. A later
// board page keeps the real-time header while filling column 9 again.
TEST_F(SectorGrid, RealTimeHeaderStaysOnceSeen) {
  Show(ReadFixture("sector_board.html"));
  EXPECT_EQ(grid.CellText(0, 2), Gbk(u8"平均涨幅"));
  Show(ReadFixture("sector_realtime.html"));
  EXPECT_TRUE(state.sectorRealTime);
  EXPECT_EQ(grid.CellText(0, 2), Gbk(u8"现成交量"));
  // The real-time page leaves column 9 empty.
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
  // Each case first shows the good board, so the check is that the failure leaves that grid in
  // place.
  for (const FailedBoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    Show(ReadFixture("sector_board.html"));
    // Clearing the dialogs makes the failure's message the only one.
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
  // These rows carry only columns 0 to 3. The rest of each row is cleared rather than kept from
  // the full board shown first.
  Show(Board(19, 4));
  EXPECT_EQ(OnlyMessage(), "");
  ASSERT_EQ(grid.RowCount(), 20);
  EXPECT_EQ(grid.CellText(1, 3), Cell(1, 3));
  EXPECT_EQ(grid.CellText(1, 4), "");
  EXPECT_EQ(grid.CellText(1, 9), "");
  // The cleared net-flow cell keeps the red colour.
  EXPECT_EQ(grid.CellTextColour(1, 9), kRed);
}

}  // namespace
}  // namespace zembrin
