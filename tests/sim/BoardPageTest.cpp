// SPDX-License-Identifier: GPL-3.0-or-later
// The sector board of data site A, cut with the fixed markers of the sector query.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "sim/Pages.h"
#include "sim/Universe.h"
#include "tests/sim/PageWalk.h"

namespace zembrin::sim {
namespace {

using walk::At;

// The table body's rows, each split into its cells, after the clean-up of the sector query.
std::vector<TextArray> BoardRows(const Text& page) {
  // Lowercasing the whole page before cutting lets the lower-case markers match the page's
  // mixed-case tags. The two markers bound the table body.
  Text body = TextBetween(LowerAscii(page), "</thead><tbody>", "</tbody></table>");
  // Dropping the closing font and link tags and the blanks leaves each cell's value as the text
  // after its last ">".
  for (const char* tag : {"</font>", "</a>", "&nbsp;"}) body = ReplaceAll(body, tag, "", false);
  std::vector<TextArray> rows;
  // The piece after the last "</tr>" is kept too, so the result holds one more entry than the
  // table has rows.
  for (const Text& piece : SplitText(body, "</tr>")) rows.push_back(SplitText(piece, "</td>"));
  return rows;
}

TEST(BoardPage, EveryIndustrySectorIsOneRowOfTwelveCells) {
  const std::vector<TextArray> rows = BoardRows(SectorBoardPage(At("2026-12-11", "15:30")));
  ASSERT_GE(CountOf(rows), 29);  // at least 28 sectors, then what follows the last "</tr>"
  std::set<Text> names;
  // The bound i + 1 < size skips that trailing piece, so only real sector rows are checked.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const TextArray& cells = rows[i];
    ASSERT_GE(CountOf(cells), 12);
    const Text name = TextAfterLast(cells[0], ">");
    EXPECT_FALSE(name.empty());
    names.insert(name);
    EXPECT_GT(TextToInteger(TextAfterLast(cells[1], ">")), 0);
    double buckets = 0;
    // Cells 3 to 6 are summed, and the sum must equal cell 11 within 0.01.
    for (std::size_t k = 3; k <= 6; ++k) buckets += TextToNumber(TextAfterLast(cells[k], ">"));
    EXPECT_NEAR(TextToNumber(TextAfterLast(cells[11], ">")), buckets, 0.01);
    const double over100 = TextToNumber(TextAfterLast(cells[6], ">"));
    const double over500 = TextToNumber(TextAfterLast(cells[7], ">"));
    const double over800 = TextToNumber(TextAfterLast(cells[8], ">"));
    // Magnitudes must not grow from cell 6 to cell 7 to cell 8. For example, 3.2, 1.5, 0.4 passes,
    // while 1.5 followed by 3.2 fails.
    EXPECT_LE(std::fabs(over500), std::fabs(over100));
    EXPECT_LE(std::fabs(over800), std::fabs(over500));
  }
  // Every name is distinct: the set holds one name per row, with the trailing piece excluded.
  EXPECT_EQ(CountOf(names), CountOf(rows) - 1);
  // rows.size() - 2 is the last real sector row. In the default form its cell 11 carries a value.
  EXPECT_FALSE(TextAfterLast(rows[rows.size() - 2][11], ">").empty());
}

TEST(BoardPage, IsWrittenInMixedCaseWithLinksAndFontTags) {
  const Text page = SectorBoardPage(At("2026-12-11", "15:30"));
  // Upper-case and mixed-case tags here are why BoardRows lowercases before it cuts.
  EXPECT_NE(FindText(page, "</TBODY></TABLE>"), -1);
  EXPECT_NE(FindText(page, "</tR>"), -1);
  EXPECT_NE(FindText(page, "</A></td>"), -1);
  EXPECT_NE(FindText(page, "</FONT></TD>"), -1);
  EXPECT_TRUE(walk::IsReadableGbk(page));
}

TEST(BoardPage, LiveFormLeavesCellElevenOfTheLastRowEmpty) {
  const std::vector<TextArray> rows =
      BoardRows(SectorBoardPage(At("2026-12-11", "10:30"), Variant::kLive));
  ASSERT_GE(CountOf(rows), 29);
  const TextArray& last = rows[rows.size() - 2];
  ASSERT_EQ(CountOf(last), 12);
  // In the live form that same cell is empty, so a reader of the last row must not expect a value
  // there.
  EXPECT_EQ(last[11], "");
  EXPECT_GT(TextToNumber(TextAfterLast(last[2], ">")), 0);  // volume in place of the change
}

struct ShortBoardCase {
  const char* name;
  Variant variant;
};

class ShortBoardTest : public ::testing::TestWithParam<ShortBoardCase> {};

// A fault page that splits into fewer than twenty pieces is short of the 28 rows the full board is
// checked for above.
TEST_P(ShortBoardTest, HasFewerThanTwentyPieces) {
  const std::vector<TextArray> rows =
      BoardRows(SectorBoardPage(At("2026-12-11", "15:30"), GetParam().variant));
  EXPECT_LT(CountOf(rows), 20);
}

INSTANTIATE_TEST_SUITE_P(Faults, ShortBoardTest,
                         ::testing::Values(ShortBoardCase{"SingleRow", Variant::kSingleRow},
                                           ShortBoardCase{"NoData", Variant::kNoData}),
                         walk::CaseName());

}  // namespace
}  // namespace zembrin::sim
