// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking of every kind of board over today, 5 and 10 days, read page by page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "live/Readers.h"
#include "live/SectorBoards.h"

namespace zembrin::live {
namespace {

// SectorRankingUrl joins the base with or without a trailing slash into one slash before "api",
// and defaults to page 1 and 100 rows. A page below 1 and an oversized page are brought back to
// those defaults: -4 and 5000 give pn=1 and pz=100. Kind selects the fs list; period selects fid
// and the fields list.
TEST(SectorRankingUrl, NamesTheKindThePeriodAndThePage) {
  // Each case builds its URL when the array is initialised, so a throwing call would fail before
  // any trace is set.
  struct Case {
    const char* name;
    Text url;
    const char* expected;
  };
  const Case cases[] = {
      {"industry today",
       SectorRankingUrl("https://push2.eastmoney.com", BoardKind::kIndustry, FlowPeriod::kToday),
       "https://push2.eastmoney.com/api/qt/clist/get?pn=1&pz=100&po=1&np=1&fltt=2&invt=2"
       "&fid=f62&fs=m:90+t:2&fields=f12,f14,f2,f3,f62,f184,f66,f69,f72,f75,f78,f81,f84,f87,"
       "f204,f205,f124"},
      {"concept 5 days, page 3",
       SectorRankingUrl("http://sim/", BoardKind::kConcept, FlowPeriod::kFiveDays, 3),
       "http://sim/api/qt/clist/get?pn=3&pz=100&po=1&np=1&fltt=2&invt=2&fid=f164&fs=m:90+t:3"
       "&fields=f12,f14,f2,f109,f164,f165,f166,f167,f168,f169,f170,f171,f172,f173,f257,f258,"
       "f124"},
      {"region 10 days, small pages",
       SectorRankingUrl("http://sim", BoardKind::kRegion, FlowPeriod::kTenDays, 2, 20),
       "http://sim/api/qt/clist/get?pn=2&pz=20&po=1&np=1&fltt=2&invt=2&fid=f174&fs=m:90+t:1"
       "&fields=f12,f14,f2,f160,f174,f175,f176,f177,f178,f179,f180,f181,f182,f183,f260,f261,"
       "f124"},
      {"sizes brought inside",
       SectorRankingUrl("h", BoardKind::kIndustry, FlowPeriod::kToday, -4, 5000),
       "h/api/qt/clist/get?pn=1&pz=100&po=1&np=1&fltt=2&invt=2&fid=f62&fs=m:90+t:2"
       "&fields=f12,f14,f2,f3,f62,f184,f66,f69,f72,f75,f78,f81,f84,f87,f204,f205,f124"},
  };
  for (const Case& row : cases) {
    // SCOPED_TRACE tags every failure below with the case name, because the expected strings
    // differ only deep inside.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.url, row.expected);
  }
}

// A reader that took another period's columns would still find numbers, so each expectation is
// unique to its period. With kFiveDays, mainNet must be 500, not today's 100 or the 10-day 1000.
TEST(ReadSectorFlowPage, EachPeriodReadsItsOwnFields) {
  // One board carrying today's, the 5-day and the 10-day fields with different figures.
  const std::string body =
      R"({"data":{"total":86,"diff":[{"f12":"BK0475","f14":"Bank","f3":1.5,"f62":100,)"
      R"("f184":1,"f66":60,"f69":0.6,"f72":40,"f75":0.4,"f78":-30,"f81":-0.3,"f84":-70,)"
      R"("f87":-0.7,"f204":"A","f205":"600000","f109":5.5,"f164":500,"f165":5,"f166":300,)"
      R"("f167":3,"f168":200,"f169":2,"f170":-150,"f171":-1.5,"f172":-350,"f173":-3.5,)"
      R"("f257":"B","f258":"600036","f160":10.5,"f174":1000,"f175":10,"f176":600,"f177":6,)"
      R"("f178":400,"f179":4,"f180":-300,"f181":-3,"f182":-700,"f183":-7,"f260":"C",)"
      R"("f261":"601398"}]}})";
  // Expected values of one period, in the order the SectorFlowRow fields are checked below.
  struct Case {
    FlowPeriod period;
    double change, main, mainPercent, superLarge, large, medium, small;
    const char* leader;
  };
  const Case cases[] = {
      {FlowPeriod::kToday, 1.5, 100, 1, 60, 40, -30, -70, "600000"},
      {FlowPeriod::kFiveDays, 5.5, 500, 5, 300, 200, -150, -350, "600036"},
      {FlowPeriod::kTenDays, 10.5, 1000, 10, 600, 400, -300, -700, "601398"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.leader);
    // ReadSectorFlowPage returns nullopt when the body cannot be read; ASSERT stops the case
    // before dereferencing.
    const std::optional<SectorFlowPage> page = ReadSectorFlowPage(body, row.period);
    ASSERT_TRUE(page);
    // The total sits outside the rows, so it reads the same 86 whatever the period.
    EXPECT_EQ(page->total, 86);
    ASSERT_EQ(page->rows.size(), 1u);
    const SectorFlowRow& board = page->rows.front();
    EXPECT_EQ(board.changePercent, row.change);
    EXPECT_EQ(board.mainNet, row.main);
    EXPECT_EQ(board.mainPercent, row.mainPercent);
    EXPECT_EQ(board.superLargeNet, row.superLarge);
    EXPECT_EQ(board.largeNet, row.large);
    EXPECT_EQ(board.mediumNet, row.medium);
    EXPECT_EQ(board.smallNet, row.small);
    // Only the code is checked for the leading share; the "A", "B" and "C" fields beside each code
    // are not asserted.
    EXPECT_EQ(board.leaderCode, row.leader);
  }
}

// A total is kept only as a whole number, given bare or inside a string, and negatives such as -3
// pass through. A fraction, the out-of-range 1e300, null or a non-numeric string leave the total
// empty, yet the page still reads.
TEST(ReadSectorFlowPage, TotalIsAWholeNumberOrNothing) {
  struct Case {
    const char* total;
    std::optional<long long> expected;
  };
  const Case cases[] = {{"86", 86},
                        {"\"86\"", 86},
                        {"-3", -3},
                        {"86.5", std::nullopt},
                        {"1e300", std::nullopt},
                        {"null", std::nullopt},
                        {"\"x\"", std::nullopt}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.total);
    // The diff is empty, so the total text is the only thing that varies between cases.
    const auto page = ReadSectorFlowPage(
        std::string(R"({"data":{"total":)") + row.total + R"(,"diff":[]}})", FlowPeriod::kToday);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->total, row.expected);
  }
  // A null data member gives no page at all, so the pager can tell a failed read from an empty
  // page.
  EXPECT_EQ(ReadSectorFlowPage(R"({"data":null})", FlowPeriod::kToday), std::nullopt);
}

// Page builds `count` rows coded "BK" + (1000 + i), starting at `first`, so overlapping ranges
// share codes. Page(49, 51, 100) yields BK1049 through BK1099 and repeats BK1049 from Page(0, 50,
// 100). Only boardCode is set.
SectorFlowPage Page(int first, int count, std::optional<long long> total) {
  SectorFlowPage page;
  page.total = total;
  for (int i = first; i < first + count; ++i) {
    SectorFlowRow board;
    board.boardCode = "BK" + std::to_string(1000 + i);
    page.rows.push_back(board);
  }
  return page;
}

// The pager walks a list of pages as a service would send them: `pages[i]` answers page i + 1.
struct Walk {
  // Number of times NextPage returned a page, which the loop also checks comes 1, 2, 3 in order.
  int pagesAsked = 0;
  int rows = 0;
  // Copied from Partial() once the walk ends.
  bool partial = false;
};
// The pager drives the loop: NextPage gives the page to fetch, or 0 when it is done, and Take
// receives each answer. A page past the end of `pages` is answered with nullopt, the same as a
// failed fetch.
Walk WalkPages(const std::vector<std::optional<SectorFlowPage>>& pages, int pageSize = 100) {
  SectorPager pager(pageSize);
  Walk walk;
  for (int next = pager.NextPage(); next != 0; next = pager.NextPage()) {
    ++walk.pagesAsked;
    EXPECT_EQ(next, walk.pagesAsked);
    const auto index = static_cast<std::size_t>(next - 1);
    // The bounds check turns asking past the scripted pages into a failure rather than an
    // out-of-range read.
    pager.Take(index < pages.size() ? pages[index] : std::nullopt);
    // Limits a pager that never returns 0 to 101 requests, so a runaway shows as wrong counts
    // instead of a hang.
    if (walk.pagesAsked > 100) break;
  }
  walk.rows = static_cast<int>(pager.Rows().size());
  walk.partial = pager.Partial();
  return walk;
}

TEST(SectorPager, ReadsUntilTheTotalAndNoFurther) {
  struct Case {
    const char* name;
    std::vector<std::optional<SectorFlowPage>> pages;
    int pageSize;
    int pagesAsked, rows;
    bool partial;
  };
  // Two outcomes are expected. A normal end comes from reaching the total or from a short page
  // when no total was given, and it reports not partial. Everything else stops early and reports
  // partial: a failed, empty or fully repeated page, a negative or huge total, or the row cap. In
  // "the ranking moved", 50 + 51 rows share BK1049, so 100 distinct rows meet the total. A total
  // of 900 stops after 5 pages at kMaxSectorRows.
  const Case cases[] = {
      {"one page holds all", {Page(0, 35, 35)}, 100, 1, 35, false},
      {"pages of 50 for 86 boards", {Page(0, 50, 86), Page(50, 36, 86)}, 100, 2, 86, false},
      {"concept boards over five pages",
       {Page(0, 100, 450), Page(100, 100, 450), Page(200, 100, 450), Page(300, 100, 450),
        Page(400, 50, 450)},
       100,
       5,
       450,
       false},
      {"a second page that breaks off", {Page(0, 100, 250), std::nullopt}, 100, 2, 100, true},
      {"a page that comes back empty", {Page(0, 100, 250), Page(100, 0, 250)}, 100, 2, 100, true},
      {"a page of boards already seen", {Page(0, 100, 250), Page(0, 100, 250)}, 100, 2, 100, true},
      {"the ranking moved between pages",
       {Page(0, 50, 100), Page(49, 51, 100)},
       100,
       2,
       100,
       false},
      {"a total past the cap",
       {Page(0, 100, 900), Page(100, 100, 900), Page(200, 100, 900), Page(300, 100, 900),
        Page(400, 100, 900), Page(500, 100, 900)},
       100,
       5,
       kMaxSectorRows,
       true},
      {"a negative total", {Page(0, 20, -1), Page(20, 20, -1)}, 100, 1, 20, true},
      {"a total of millions",
       {Page(0, 100, 5'000'000), Page(100, 100, 5'000'000)},
       100,
       1,
       100,
       true},
      {"no total, a short page ends it", {Page(0, 100, {}), Page(100, 30, {})}, 100, 2, 130, false},
      {"the first page fails", {std::nullopt}, 100, 1, 0, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Every case here uses page size 100; the column exists so a case can vary it.
    const Walk walk = WalkPages(row.pages, row.pageSize);
    EXPECT_EQ(walk.pagesAsked, row.pagesAsked);
    EXPECT_EQ(walk.rows, row.rows);
    EXPECT_EQ(walk.partial, row.partial);
  }
}

// A service that sends at most `cap` boards a page of the `pageSize` asked, and starts page n
// at (n - 1) times the size it asked for or times the size it sends.
struct CappedService {
  int cap;
  bool countsBySizeSent;
  int boards;
  // The service sends min(pageSize, cap) rows, starting at (page - 1) times the size asked or the
  // size sent, and stops at `boards`. With cap 50 and 86 boards, page 1 of 100 asked sends
  // BK1000..BK1049. Page 2 then starts at 50 only if the pager now asks for 50; asking 100 again
  // would start at 100 and send none.
  SectorFlowPage Answer(int page, int pageSize) const {
    const int sent = std::min(pageSize, cap);
    const int first = (page - 1) * (countsBySizeSent ? sent : pageSize);
    return Page(first, std::clamp(boards - first, 0, sent), boards);
  }
};

// After a page comes back with fewer rows than asked and more remain, the pager lowers PageSize()
// to what arrived. Later pages then line up under both ways of counting.
TEST(SectorPager, AServiceThatSendsFewerThanAskedIsAskedForThatManyFromThen) {
  struct Case {
    const char* name;
    CappedService service;
    int pagesAsked;
  };
  const Case cases[] = {
      {"50 a page, counted by the size asked", {50, false, 86}, 2},
      {"50 a page, counted by the size sent", {50, true, 86}, 2},
      {"100 a page, as asked", {100, false, 450}, 5},
      {"a first page that holds all", {50, false, 40}, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    SectorPager pager;
    int pagesAsked = 0;
    // The 100-page bound keeps a stuck pager from looping forever.
    for (int next = pager.NextPage(); next != 0 && pagesAsked < 100; next = pager.NextPage()) {
      ++pagesAsked;
      // The page size is read at each request, so a size lowered by Take applies from the very
      // next page.
      pager.Take(row.service.Answer(next, pager.PageSize()));
    }
    EXPECT_EQ(pagesAsked, row.pagesAsked);
    EXPECT_FALSE(pager.Partial());
    // Every board once, none skipped between two pages.
    ASSERT_EQ(static_cast<int>(pager.Rows().size()), row.service.boards);
    // Codes must run BK1000, BK1001, … in order, so a gap or a repeat at a page seam fails here.
    for (int i = 0; i < row.service.boards; ++i) {
      EXPECT_EQ(pager.Rows()[static_cast<std::size_t>(i)].boardCode,
                "BK" + std::to_string(1000 + i));
    }
  }
}

// The pager also stops at kMaxSectorPages, even while the total promises more rows and no page is
// empty or repeated.
TEST(SectorPager, GivesUpAfterTheMostPagesOfAServiceThatNeverFills) {
  // Ten boards a page of a promised 10 000: the page limit ends it, not the total.
  std::vector<std::optional<SectorFlowPage>> pages;
  // Each page carries 10 new codes (page i holds BK1000+10i onward), so only the page limit can
  // end the walk.
  for (int i = 0; i < 100; ++i) pages.push_back(Page(i * 10, 10, 10'000));
  const Walk walk = WalkPages(pages);
  EXPECT_EQ(walk.pagesAsked, kMaxSectorPages);
  // Every page asked was kept whole, so the rows equal the page limit times ten.
  EXPECT_EQ(walk.rows, kMaxSectorPages * 10);
  EXPECT_TRUE(walk.partial);
}

}  // namespace
}  // namespace zembrin::live
