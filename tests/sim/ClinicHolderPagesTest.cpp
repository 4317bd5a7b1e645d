// SPDX-License-Identifier: GPL-3.0-or-later
// The stock clinic (data site B) and the holder statistics (data site C), read as the clinic,
// holder-class and retail-trend queries read them.
#include <gtest/gtest.h>

#include "sim/Pages.h"
#include "sim/Universe.h"
#include "tests/sim/PageWalk.h"

namespace zembrin::sim {
namespace {

using walk::AllGroups;
using walk::At;

TEST(ClinicPage, HasFifteenBareCellsWithTheIndicatorsAtTheirMatchPositions) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  for (const Stock& stock : Stocks()) {
    SCOPED_TRACE(stock.code);
    const Text page = ClinicPage(stock, moment);
    // The lazy group stops at the first "</td>" after each "<td>", so each cell gives one match.
    const TextArray matches = AllGroups("<td>(.*?)</td>", page);
    ASSERT_EQ(CountOf(matches), 15);
    // match k of the query is matches[k - 1]
    EXPECT_NE(FindText(matches[0], Gbk(u8"成本")), -1);
    // Each labelled indicator sits at a fixed index, so the query can pick it by position.
    EXPECT_NE(FindText(matches[1], Gbk(u8"短期成本")), -1);
    EXPECT_NE(FindText(matches[3], Gbk(u8"异动评级")), -1);
    EXPECT_NE(FindText(matches[4], Gbk(u8"综合评分")), -1);
    EXPECT_NE(FindText(matches[5], Gbk(u8"主力持仓比重")), -1);
    EXPECT_NE(FindText(matches[7], Gbk(u8"时间窗口")), -1);
    EXPECT_NE(FindText(matches[10], Gbk(u8"强弱评级")), -1);
    EXPECT_NE(FindText(matches[12], Gbk(u8"趋势评级")), -1);
    EXPECT_NE(FindText(matches[13], Gbk(u8"支撑位")), -1);
    // No match holds a "<", so every cell is bare text with no nested tags.
    for (const Text& match : matches) EXPECT_EQ(FindText(match, "<"), -1) << match;
    EXPECT_TRUE(walk::IsReadableGbk(page));
  }
}

TEST(ClinicPage, FaultAndNoDataPagesHaveFewerThanFiveCells) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  // Under five cells is short of the labelled positions checked in the test above.
  EXPECT_LT(CountOf(AllGroups("<td>(.*?)</td>", ClinicNoData())), 5);
  const Text single = ClinicPage(*FindStock("600000"), moment, Variant::kSingleRow);
  EXPECT_LT(CountOf(AllGroups("<td>(.*?)</td>", single)), 5);
}

// The holder block split the way the holder-class query splits it.
std::vector<TextArray> HolderLines(const Text& page) {
  // The block runs from the retail header marker to the end of its cell.
  Text block = TextBetween(page, Gbk(u8"散户(%)</b><br/>"), "</td>");
  block = ReplaceAll(block, "&nbsp;", " ", false);
  // One pass turns double spaces into single ones, after the blanks have become spaces.
  block = ReplaceAll(block, "  ", " ", false);
  std::vector<TextArray> lines;
  // Lines are split on "<br/>", and items on a single space.
  for (const Text& line : SplitText(block, "<br/>")) lines.push_back(SplitText(line, " "));
  return lines;
}

TEST(HolderPage, SharesBlockGivesTheDateAndFiveClassesThatAddUp) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  for (const Stock& stock : Stocks()) {
    SCOPED_TRACE(stock.code);
    const std::vector<TextArray> lines = HolderLines(HolderPage(stock, moment));
    ASSERT_GE(CountOf(lines), kHolderReportingDays);
    // Dates run newest first, so line i is matched to the i-th trading day back.
    const std::vector<DayNumber> days = TradingDaysBack(moment.sessionDay, kHolderReportingDays);
    for (int i = 0; i < kHolderReportingDays; ++i) {
      const TextArray& items = lines[static_cast<std::size_t>(i)];
      ASSERT_EQ(CountOf(items), 6);
      EXPECT_EQ(items[0], FormatDate(days[static_cast<std::size_t>(i)]));
      const double main = TextToNumber(items[1]);
      const double superLarge = TextToNumber(items[2]);
      const double large = TextToNumber(items[3]);
      const double medium = TextToNumber(items[4]);
      const double retail = TextToNumber(items[5]);
      // The main class is the sum of the super-large and large classes. For example, 12.5 + 8.3 =
      // 20.8, and the other 79.2 splits into medium and retail.
      EXPECT_NEAR(main, superLarge + large, 0.001);
      EXPECT_NEAR(100 - main, medium + retail, 0.001);  // the ordinary class
      EXPECT_GT(retail, 0);
    }
  }
}

// The retail block split the way the retail-trend query splits it.
TextArray RetailLines(const Text& page) {
  // Here double spaces are removed outright rather than made single.
  Text block = TextBetween(page, Gbk(u8"散户数</b><br/>"), "</td>");
  block = ReplaceAll(block, "&nbsp;", " ", false);
  block = ReplaceAll(block, "  ", "", false);
  // An empty block gives no lines instead of one empty line. Splitting on "br/>" leaves each line
  // ending in "<", which the count is cut against below.
  return block.empty() ? TextArray{} : SplitText(block, "br/>");
}

TEST(HolderPage, RetailBlockGivesTwentyOneDaysOfCounts) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  const std::vector<DayNumber> days = TradingDaysBack(moment.sessionDay, 21);
  for (const char* code : {"600000", "600519", "000001", "000002", "300750"}) {
    SCOPED_TRACE(code);
    const TextArray lines = RetailLines(HolderPage(*FindStock(code), moment));
    ASSERT_GE(CountOf(lines), 21);
    for (std::size_t d = 0; d < 21; ++d) {
      // The count is the text between the first space and that "<".
      const Text count = TextBetween(lines[d], " ", "<");
      EXPECT_GT(TextToInteger(count), 1000) << lines[d];
      // Only the day of the month is compared: the last two bytes of the text between the first
      // "-" and the following space.
      EXPECT_EQ(RightBytes(TextBetween(lines[d], "-", " "), 2), RightBytes(FormatDate(days[d]), 2));
    }
  }
}

TEST(HolderPage, NoDataPageTakesTheNoDataPathsOfBothQueries) {
  const std::vector<TextArray> lines = HolderLines(HolderNoData());
  ASSERT_GE(CountOf(lines), 1);
  int values = 0;
  // This counts the nonempty items of the first line.
  for (const Text& item : lines[0]) values += item.empty() ? 0 : 1;
  EXPECT_LE(values, 1);  // at most the place of the date
  EXPECT_TRUE(RetailLines(HolderNoData()).empty());
}

TEST(HolderPage, SingleRowFaultHasOneLineInEachBlock) {
  const Text page =
      HolderPage(*FindStock("600000"), At("2026-12-11", "15:30"), Variant::kSingleRow);
  const std::vector<TextArray> lines = HolderLines(page);
  ASSERT_GE(CountOf(lines), 1);
  EXPECT_EQ(CountOf(lines[0]), 6);
  // A second line, if there is one, is only an empty leftover after the single real line.
  EXPECT_TRUE(lines.size() == 1 || lines[1].empty() || lines[1] == TextArray{""});
  // At most one line plus whatever follows the last separator.
  EXPECT_LE(CountOf(RetailLines(page)), 2);
}

}  // namespace
}  // namespace zembrin::sim
