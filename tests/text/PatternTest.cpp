// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Pattern.h"

namespace zembrin {
namespace {

// The five patterns the queries compile, byte for byte.
constexpr std::string_view kFlowRow = "align=\"center\">(.*?)</tr>";
constexpr std::string_view kRealtimeRow = "onMouseOver=(.*?)</tr>";
// Inside the class each escape stands for a literal member: digits, '+', '.', '?', '*', '%', '-'
// and ':'. A match is one or more of these bytes, which is why "a*?+b" yields "*?+".
constexpr std::string_view kNumberRun = "([\\d+\\.?\\d*\\%\\-\\:]+)";
// Lazy from "<td" to the first "</font>", so the group starts with the rest of the opening tag,
// such as " class=\"p\"><font color=red>12.30".
constexpr std::string_view kQuoteCell = "<td(.*?)</font>";
constexpr std::string_view kClinicCell = "<td>(.*?)</td>";

// GBK: 日期 (date), 涨幅 (rise), 万 (ten thousand).
const Text kRiqi = "\xC8\xD5\xC6\xDA";
const Text kZhangfu = "\xD5\xC7\xB7\xF9";
const Text kWan = "\xCD\xF2";

// Compiles `patternText` case-sensitively and collects group 1 of every match in order. A failed
// compile is recorded through EXPECT_TRUE, and the search still runs on whatever state the pattern
// was left in.
std::vector<Text> Groups(std::string_view patternText, std::string_view subject) {
  Pattern pattern;
  EXPECT_TRUE(CompilePattern(pattern, patternText, false));
  std::vector<Text> groups;
  for (const PatternMatch& match : FindAllMatches(pattern, subject)) {
    groups.push_back(GroupText(match, subject, 1));
  }
  return groups;
}

// One search row: every group-1 text found in `subject` by `pattern`, in order; an empty `groups`
// means no match at all.
struct PatternCase {
  const char* name;
  std::string_view pattern;
  Text subject;
  std::vector<Text> groups;
};

TEST(FindAllMatches, FivePatternsOnGbkPages) {
  // The rows show that '.' spans "\r\n" and "\n", that matching is case-sensitive by default, that
  // each lazy group stops at the first closer, and that an opener with no closer after it yields
  // nothing.
  const PatternCase cases[] = {
      {"number runs split by GBK characters",
       kNumberRun,
       "12.5" + kWan + "-0.8%" + kZhangfu + "+3",
       {"12.5", "-0.8%", "+3"}},
      {"number run class members taken literally", kNumberRun, "a*?+b", {"*?+"}},
      {"number run ignores other punctuation", kNumberRun, "1,2;3", {"1", "2", "3"}},
      {"clinic cells: adjacent cells stay apart",
       kClinicCell,
       "<tr><td>" + kRiqi + "</td><td>12.5</td></tr>",
       {kRiqi, "12.5"}},
      {"clinic cell empty", kClinicCell, "<td></td>", {""}},
      {"clinic cell across a line break", kClinicCell, "<td>a\r\nb</td>", {"a\r\nb"}},
      {"clinic cell in upper case is another tag", kClinicCell, "<TD>x</TD>", {}},
      {"clinic cell never closed", kClinicCell, "<td>x<td>y", {}},
      {"flow rows",
       kFlowRow,
       "<tr align=\"center\"><td>2024-05-17</td><td>-1.2</td></tr>\n"
       "<tr align=\"center\"><td>" +
           kRiqi + "</td></tr>",
       {"<td>2024-05-17</td><td>-1.2</td>", "<td>" + kRiqi + "</td>"}},
      {"flow row broken across lines",
       kFlowRow,
       "align=\"center\">\n<td>1</td>\n</tr>",
       {"\n<td>1</td>\n"}},
      {"flow row without end", kFlowRow, "align=\"center\"><td>1</td>", {}},
      {"realtime rows",
       kRealtimeRow,
       "<tr onMouseOver=\"x\"><td>09:31</td></tr><tr onMouseOver=y><td>09:32</td></tr>",
       {"\"x\"><td>09:31</td>", "y><td>09:32</td>"}},
      {"realtime row in lower case is not the marker",
       kRealtimeRow,
       "<tr onmouseover=a>1</tr>",
       {}},
      {"quote cells",
       kQuoteCell,
       "<td class=\"p\"><font color=red>12.30</font></td><td><font>" + kWan + "</font>",
       {" class=\"p\"><font color=red>12.30", "><font>" + kWan}},
      {"quote cell lazy up to the first end", kQuoteCell, "<td>a</font>b</font>", {">a"}},
      {"no match", kClinicCell, "<p>nothing</p>", {}},
      {"empty subject", kNumberRun, "", {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Groups(row.pattern, row.subject), row.groups);
  }
}

// A date, a time and a signed per-cent value with letters between them: three maximal runs.
TEST(FindAllMatches, NumberRunsAreMaximal) {
  // '-' and ':' are class members, so a date and a time each form one run, while spaces and
  // letters end a run.
  const Text row = "date 2024-05-17 time 14:35:02 rise -3.25% end";
  EXPECT_EQ(Groups(kNumberRun, row), (std::vector<Text>{"2024-05-17", "14:35:02", "-3.25%"}));
  // None of the GBK bytes here is a class member, so each character splits the runs just as the
  // ASCII words do.
  const Text gbkRow = kRiqi + "2024-05-17" + kZhangfu + "14:35" + kWan + "+1.5%";
  EXPECT_EQ(Groups(kNumberRun, gbkRow), (std::vector<Text>{"2024-05-17", "14:35", "+1.5%"}));
}

// Offsets are 0-based byte positions in the subject. In "xx<td>ab</td>" the whole match starts at
// 2 and runs 11 bytes to the end, and group 1, "ab", starts at 6. `groups` holds capture groups
// only, so groups[0] is group 1.
TEST(FindAllMatches, SpansPointIntoTheSubject) {
  Pattern pattern;
  ASSERT_TRUE(CompilePattern(pattern, kClinicCell));
  const Text subject = "xx<td>ab</td>";
  const MatchArray matches = FindAllMatches(pattern, subject);
  ASSERT_EQ(CountOf(matches), 1);
  EXPECT_EQ(matches[0].whole.offset, 2);
  EXPECT_EQ(matches[0].whole.length, 11);
  ASSERT_EQ(matches[0].groups.size(), 1U);
  EXPECT_EQ(matches[0].groups[0].offset, 6);
  EXPECT_EQ(matches[0].groups[0].length, 2);
}

// "(x*)" on "axxb" matches empty at 0, "xx" from 1 to 3, empty at 3 before 'b', and empty at 4 at
// the end. After an empty match the search moves on one byte, so it neither loops nor skips the
// rest of the subject.
TEST(FindAllMatches, EmptyMatchesAdvance) {
  Pattern pattern;
  ASSERT_TRUE(CompilePattern(pattern, "(x*)"));
  const MatchArray matches = FindAllMatches(pattern, "axxb");
  std::vector<Text> groups;
  for (const auto& match : matches) groups.push_back(GroupText(match, "axxb", 1));
  EXPECT_EQ(groups, (std::vector<Text>{"", "xx", "", ""}));
}

// One compiled pattern is searched against three subjects, and no state carries over from one
// search to the next.
TEST(FindAllMatches, OnePatternServesManySearches) {
  Pattern pattern;
  ASSERT_TRUE(CompilePattern(pattern, kClinicCell));
  EXPECT_EQ(CountOf(FindAllMatches(pattern, "<td>1</td>")), 1);
  EXPECT_EQ(CountOf(FindAllMatches(pattern, "<td>1</td><td>2</td>")), 2);
  EXPECT_EQ(CountOf(FindAllMatches(pattern, "")), 0);
}

// With the flag set, ASCII case is folded both in the marker and in "</TR>", and the original
// spelling still matches.
TEST(CompilePattern, FlagIgnoresAsciiCase) {
  Pattern pattern;
  ASSERT_TRUE(CompilePattern(pattern, kRealtimeRow, true));
  EXPECT_EQ(CountOf(FindAllMatches(pattern, "<tr ONMOUSEOVER=a>1</TR>")), 1);
  EXPECT_EQ(CountOf(FindAllMatches(pattern, "<tr onMouseOver=a>1</tr>")), 1);
}

// A failed compile clears a pattern that was compiled before. Searching with an uncompiled or
// default pattern returns no matches rather than failing.
TEST(CompilePattern, BrokenPatternFindsNothing) {
  Pattern pattern;
  ASSERT_TRUE(CompilePattern(pattern, kClinicCell));
  EXPECT_FALSE(CompilePattern(pattern, "(<td"));
  EXPECT_FALSE(pattern.IsCompiled());
  EXPECT_EQ(CountOf(FindAllMatches(pattern, "<td>x</td>")), 0);
  EXPECT_EQ(CountOf(FindAllMatches(Pattern(), "<td>x</td>")), 0);
}

// The compiled state moves with the object, so the moved-to pattern matches as the original did.
TEST(CompilePattern, MovedPatternStillMatches) {
  Pattern first;
  ASSERT_TRUE(CompilePattern(first, kClinicCell));
  Pattern second = std::move(first);
  EXPECT_EQ(CountOf(FindAllMatches(second, "<td>x</td>")), 1);
}

// `groups` holds group 1 at bytes 1..3 ("bcd") and a group that took no part as offset -1. Group
// numbers start at 1, so 0, 3 and -1 give empty text. A span that reaches past the subject gives
// empty text rather than a partial one.
TEST(GroupText, Table) {
  PatternMatch match;
  match.whole = {0, 5};
  match.groups = {{1, 3}, {-1, 0}};
  const struct {
    const char* name;
    Text subject;
    int group;
    Text expected;
  } cases[] = {
      {"group 1", "abcde", 1, "bcd"},
      {"group that took no part", "abcde", 2, ""},
      {"group 0 is not a capture group", "abcde", 0, ""},
      {"group beyond the pattern", "abcde", 3, ""},
      {"negative group", "abcde", -1, ""},
      {"subject shorter than the match", "ab", 1, ""},
      {"empty subject", "", 1, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GroupText(match, row.subject, row.group), row.expected);
  }
}

// Appends whole rows until the page reaches `targetSize`, so the page holds only complete rows.
// RepeatedRows(1) is exactly one row, so dividing the sizes counts the rows.
Text RepeatedRows(std::size_t targetSize) {
  const Text rowText =
      "<tr align=\"center\"><td>2024-05-17</td><td>" + kWan + "-1.25%</td><td>12:30</td></tr>\r\n";
  Text page;
  page.reserve(targetSize + rowText.size());
  while (page.size() < targetSize) page += rowText;
  return page;
}

// A 5 MB page: every row is found, and the scan neither overflows a stack nor stops early.
TEST(FindAllMatches, FiveMegabytePage) {
  const Text page = RepeatedRows(5U << 20);
  const std::size_t rows = page.size() / RepeatedRows(1).size();
  Pattern rowPattern;
  ASSERT_TRUE(CompilePattern(rowPattern, kFlowRow));
  const MatchArray matches = FindAllMatches(rowPattern, page);
  ASSERT_EQ(matches.size(), rows);
  EXPECT_EQ(GroupText(matches.back(), page, 1),
            "<td>2024-05-17</td><td>" + kWan + "-1.25%</td><td>12:30</td>");

  Pattern runPattern;
  ASSERT_TRUE(CompilePattern(runPattern, kNumberRun));
  // Each row holds three number runs: the date, "-1.25%" (split from the date cell's text by the
  // GBK character before it) and "12:30".
  EXPECT_EQ(FindAllMatches(runPattern, page).size(), 3 * rows);
}

// One cell that spans the whole 5 MB page: the lazy scan runs over every byte in one match.
TEST(FindAllMatches, FiveMegabyteCell) {
  const Text page = "<td>" + Text(5U << 20, 'x') + "</td>";
  Pattern pattern;
  ASSERT_TRUE(CompilePattern(pattern, kClinicCell));
  const MatchArray matches = FindAllMatches(pattern, page);
  ASSERT_EQ(matches.size(), 1U);
  EXPECT_EQ(GroupText(matches[0], page, 1).size(), 5U << 20);
}

// Many opening markers after the last closing one: a naive search scans to the end from each of
// them, quadratic in the page size. The search must end and keep the matches found before.
TEST(FindAllMatches, UnclosedCellsOnALargePageEnd) {
  // After one closed cell, the page fills to 5 MB with "<td>x" and no closer, so only the first
  // cell may match and the search must finish on the rest.
  Text page = "<td>first</td>";
  while (page.size() < (5U << 20)) page += "<td>x";
  Pattern pattern;
  ASSERT_TRUE(CompilePattern(pattern, kClinicCell));
  const MatchArray matches = FindAllMatches(pattern, page);
  ASSERT_EQ(matches.size(), 1U);
  EXPECT_EQ(GroupText(matches[0], page, 1), "first");
}

}  // namespace
}  // namespace zembrin
