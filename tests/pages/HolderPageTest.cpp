// SPDX-License-Identifier: GPL-3.0-or-later
// The holder page: the newest line of the holder block and the day before.
#include <gtest/gtest.h>

#include "pages/HolderPage.h"
#include "tests/support/ClassicPages.h"
#include "tests/support/Fixtures.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using classic_pages::HolderPageWith;

using testing::ReadFixture;

// The fixture's newest line, dated 2010-01-08, gives the current figures, and the line after it,
// from the day before, gives the previous ones.
TEST(HolderPage, NewestLineAndTheDayBefore) {
  const HolderFigures figures = ParseHolderPage(ReadFixture("holder_example.html"));
  EXPECT_TRUE(figures.complete);
  EXPECT_EQ(figures.date, "2010-01-08");
  EXPECT_EQ(figures.current, (TextArray{"40.5", "10", "30.5", "20", "59.5"}));
  EXPECT_EQ(figures.previous, (TextArray{"41", "10", "31", "19", "59"}));
}

struct CleaningCase {
  const char* name;
  const char* lines;
  TextArray current;
  TextArray previous;
};

TEST(HolderPage, SpacesAreCleanedAndLinesPairedByPosition) {
  const CleaningCase cases[] = {
      {"two &nbsp; keep items adjacent",
       "2010-01-08&nbsp;&nbsp;40.5 10 30.5 20 59.5<br/>2010-01-07 41 10 31 19 59",
       {"40.5", "10", "30.5", "20", "59.5"},
       {"41", "10", "31", "19", "59"}},
      // Three &nbsp; leave an empty item: skipped on line 1, its position taken on line 2.
      {"three &nbsp; skip a position of line 2",
       "2010-01-08 40.5&nbsp;&nbsp;&nbsp;10 30.5 20 59.5<br/>2010-01-07 41 99 10 31 19 59",
       {"40.5", "10", "30.5", "20", "59.5"},
       {"41", "10", "31", "19", "59"}},
      {"a run of four spaces stays two",
       "2010-01-08    40.5 10 30.5 20 59.5<br/>2010-01-07 41 99 10 31 19 59",
       {"40.5", "10", "30.5", "20", "59.5"},
       {"99", "10", "31", "19", "59"}},
      {"line 2's own empty items are not skipped",
       "2010-01-08 40.5 10 30.5 20 59.5<br/>2010-01-07   41 10 31 19 59",
       {"40.5", "10", "30.5", "20", "59.5"},
       {"", "41", "10", "31", "19"}},
  };
  for (const CleaningCase& c : cases) {
    SCOPED_TRACE(c.name);
    // HolderPageWith wraps the two lines in a whole holder page, so the parser sees them just as
    // it would in a fetched page.
    const HolderFigures figures = ParseHolderPage(HolderPageWith(c.lines));
    EXPECT_TRUE(figures.complete);
    EXPECT_EQ(figures.date, "2010-01-08");
    EXPECT_EQ(figures.current, c.current);
    EXPECT_EQ(figures.previous, c.previous);
  }
}

}  // namespace
}  // namespace zembrin
