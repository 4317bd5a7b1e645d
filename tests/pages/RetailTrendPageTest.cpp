// SPDX-License-Identifier: GPL-3.0-or-later
// The retail holder-count page: its lines, the figures read from them and the change of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/RetailTrendPage.h"
#include "tests/support/ClassicPages.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using classic_pages::DateOfLine;
using classic_pages::RetailPage;

// Checks how the retail holder-count page is read: the raw text is split into cleaned lines, each
// line gives a day and a count, the figures need twenty-one lines, and each line's change is taken
// against the line before. Pages come from RetailPage, which writes one dated line per count it is
// given.
struct LineCase {
  const char* name;
  Text line;
  Text day;
  Text count;
};

// The day is the date's last two digits. The count is whatever lies between the space and the '<'
// left over from the line break, so a missing count stays empty.
const LineCase kLineCases[] = {
    {"date, space, count and the left-over <", "2010-01-08 987<", "08", "987"},
    {"a count with a fraction", "2010-12-31 1500.5<", "31", "1500.5"},
    {"no count before <", "2010-01-08 <", "08", ""},
};

TEST(RetailLine, DayAndCount) {
  for (const LineCase& row : kLineCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RetailDay(row.line), row.day);
    EXPECT_EQ(RetailCount(row.line), row.count);
  }
}

TEST(RetailLines, NonBreakingSpacesAndSpacePairsAreCleaned) {
  const Text page =
      Gbk(u8"散户数</b><br/>2010-01-08&nbsp;&nbsp;&nbsp;987<br/>2010-01-07 5<br/></td>");
  // Each run of &nbsp; becomes one space, and the text after the last <br/> is not a line, so two
  // lines remain.
  const TextArray lines = RetailLines(page);
  ASSERT_EQ(CountOf(lines), 2);
  EXPECT_EQ(lines[0], "2010-01-08 987<");
  EXPECT_EQ(RetailCount(lines[0]), "987");
  EXPECT_EQ(lines[1], "2010-01-07 5<");
}

struct LineCountCase {
  const char* name;
  Text page;
  bool figures;
};

// Twenty lines are refused; twenty-one or more are accepted.
const LineCountCase kLineCountCases[] = {
    {"empty page", "", false},
    {"seven lines", RetailPage(std::vector<int>(7, 80)), false},
    {"twenty lines", RetailPage(std::vector<int>(20, 80)), false},
    {"twenty-one lines", RetailPage(std::vector<int>(21, 80)), true},
    {"thirty lines", RetailPage(std::vector<int>(30, 80)), true},
};

TEST(ParseRetailFigures, NeedsTwentyOneLines) {
  for (const LineCountCase& row : kLineCountCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ParseRetailFigures(row.page).has_value(), row.figures);
  }
}

TEST(ParseRetailFigures, TheLastPieceWithoutSeparatorIsNoLine) {
  // Twenty lines and a twenty-first without its "<br/>": its count would read 0.
  const Text page = Gbk(u8"散户数</b><br/>") + [] {
    Text lines;
    // Twenty complete lines, each ending in <br/>.
    for (int k = 1; k <= 20; ++k) lines += DateOfLine(k) + " 80<br/>";
    return lines;
  }() + "2026-11-10 80</td>";
  EXPECT_FALSE(ParseRetailFigures(page).has_value());
}

TEST(ParseRetailFigures, CountsValuesDaysAndSortedCounts) {
  std::vector<int> counts;
  // Because 5 and 21 share no factor, (k x 5) % 21 takes each value from 0 to 20 exactly once. The
  // counts are therefore 1000 to 1200 in steps of 10, none repeated and out of order, which is why
  // the sorted copy runs from 1000 to 1200.
  for (int k = 1; k <= 21; ++k) counts.push_back(1000 + ((k * 5) % 21) * 10);
  const auto figures = ParseRetailFigures(RetailPage(counts));
  ASSERT_TRUE(figures.has_value());
  EXPECT_EQ(figures->counts, counts);
  // values and days keep only the first twenty lines, while counts keeps all twenty-one.
  ASSERT_EQ(CountOf(figures->values), 20);
  EXPECT_EQ(figures->values[0], counts[0]);
  EXPECT_EQ(figures->values[19], counts[19]);
  ASSERT_EQ(CountOf(figures->days), 20);
  EXPECT_EQ(figures->days[0], "30");
  EXPECT_EQ(figures->days[19], "11");
  ASSERT_EQ(CountOf(figures->sortedCounts), 21);
  EXPECT_EQ(figures->sortedCounts.front(), 1000);
  EXPECT_EQ(figures->sortedCounts.back(), 1200);
}

TEST(RetailChange, LineAgainstTheNextWithoutOverflow) {
  RetailFigures figures;
  // RetailChange(figures, i) is counts[i - 1] minus counts[i]. For example, 1400 - 1500 gives
  // -100, and INT_MAX minus INT_MIN gives 4294967295, which needs a double. Index 0 has no line
  // before it and index 5 is past the end; both give 0.
  figures.counts = {1400, 1500, 1400, 2147483647, -2147483647 - 1};
  EXPECT_EQ(RetailChange(figures, 1), -100);
  EXPECT_EQ(RetailChange(figures, 2), 100);
  EXPECT_EQ(RetailChange(figures, 4), 4294967295.0);
  EXPECT_EQ(RetailChange(figures, 0), 0);
  EXPECT_EQ(RetailChange(figures, 5), 0);
}

}  // namespace
}  // namespace zembrin
