// SPDX-License-Identifier: GPL-3.0-or-later
// The sector board page: from page text to rows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pages/SectorPage.h"
#include "tests/support/ClassicPages.h"
#include "tests/support/Fixtures.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using classic_pages::Board;
using classic_pages::Cell;

using testing::ReadFixture;

// A row's cells as the grid shows them.
std::array<Text, kSectorColumns> Texts(const SectorRow& row) {
  std::array<Text, kSectorColumns> texts;
  // Columns past the end of a short row stay empty texts.
  for (std::size_t column = 0; column < row.size(); ++column) texts[column] = CellText(row[column]);
  return texts;
}

struct BrokenBoardCase {
  const char* name;
  Text page;
  SectorPageStatus status;
  int pieceCount;
};

TEST(SectorPage, PagesWithoutNineteenSectorsAreRefused) {
  // A board of n sectors splits into n + 1 pieces, and fewer than nineteen sectors give
  // kTooFewSectors. Pages with no table body, an empty body or a body never closed give
  // kNoTableBody, and so does an empty page.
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
    // pieceCount is checked only when a table body was found.
    if (c.status != SectorPageStatus::kNoTableBody) {
      EXPECT_EQ(page.pieceCount, c.pieceCount);
    }
    // Rows are kept only when the page is accepted, one fewer than the pieces.
    EXPECT_EQ(CountOf(page.rows), c.status == SectorPageStatus::kOk ? c.pieceCount - 1 : 0);
  }
}

TEST(SectorPage, CapitalisedTagsLinksAndFontsGiveTheVisibleText) {
  // The fixture writes its tags in capitals and wraps cells in links and fonts, yet the cells must
  // still come out as the text shown.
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
  // Every row of this board has its net-flow cell.
  EXPECT_FALSE(page.lastRowLacksNetFlow);
}

TEST(SectorPage, RealTimeBoardHasNoNetFlow) {
  const SectorPage page = ParseSectorPage(ReadFixture("sector_realtime.html"));
  ASSERT_EQ(page.status, SectorPageStatus::kOk);
  ASSERT_EQ(CountOf(page.rows), 19);
  // The real-time board's rows stop before the net-flow cell, so column 9 is empty and the page is
  // marked.
  EXPECT_EQ(CellText(page.rows.front()[8]), "700");
  EXPECT_EQ(CellText(page.rows.front()[9]), "");
  EXPECT_TRUE(page.lastRowLacksNetFlow);
}

struct ShortRowCase {
  const char* name;
  int cells;
};

TEST(SectorPage, ShortRowsLeaveTheirMissingCellsEmpty) {
  // The board's rows carry anywhere from no cell up to all twelve source cells.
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
      // Grid columns 0 to 8 come from source cells 0 to 8, and column 9 comes from cell 11; cells
      // 9 and 10 are not shown.
      const int source = column == 9 ? 11 : column;
      // rows[1] is the board's second row, the one whose cells Cell(2, source) names.
      EXPECT_EQ(CellText(page.rows[1][static_cast<std::size_t>(column)]),
                source < c.cells ? Cell(2, source) : Text())
          << "column " << column;
    }
    // Any row shorter than twelve cells lacks its net flow and marks the page.
    EXPECT_EQ(page.lastRowLacksNetFlow, c.cells < 12);
  }
}

// Only a row that ends before its net-flow cell marks the real-time board; a blank cell does not.
TEST(SectorPage, BlankNetFlowCellIsNotTheRealTimeBoard) {
  // Replacing the text r19c11, the last row's cell 11, with &nbsp; keeps the cell but leaves
  // column 9 blank.
  const SectorPage page = ParseSectorPage(ReplaceAll(Board(19, 12), "r19c11", "&nbsp;"));
  ASSERT_EQ(page.status, SectorPageStatus::kOk);
  EXPECT_TRUE(page.rows.back()[9].Empty());
  EXPECT_FALSE(page.lastRowLacksNetFlow);
}

TEST(SectorBoardCap, AFiftyThousandRowBoardIsCappedAtTheSectorsTheSiteLists) {
  Text page = "<table><thead><tr><th>name</th></tr></thead><tbody>";
  // Every row has all twelve cells, so none is short.
  for (int r = 1; r <= 50000; ++r) {
    page +=
        "<tr><td>s</td><td>1</td><td>2</td><td>3</td><td>4</td><td>5</td><td>6</td>"
        "<td>7</td><td>8</td><td>9</td><td>10</td><td>11</td></tr>";
  }
  const SectorPage board = ParseSectorPage(page + "</tbody></table>");
  EXPECT_EQ(board.status, SectorPageStatus::kOk);
  // However many rows the page has, only kMaxSectorRows are kept, and pieceCount counts one more
  // than that.
  EXPECT_EQ(board.pieceCount, kMaxSectorRows + 1);
  EXPECT_EQ(CountOf(board.rows), kMaxSectorRows);
}

}  // namespace
}  // namespace zembrin
