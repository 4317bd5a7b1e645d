// SPDX-License-Identifier: GPL-3.0-or-later
// The quote stations' answers: the paths asked, station 1's fields and station 2's cells.
#include <gtest/gtest.h>

#include "pages/QuoteAnswer.h"
#include "tests/support/ClassicPages.h"
#include "tests/support/Fixtures.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

using classic_pages::Station1Answer;

using testing::ReadFixture;

// Checks the text handling for the two quote stations: the request path built from a code, station
// 1's answer split into its fields, and station 2's page split into cells with the value read from
// one cell. Answers are read from fixture files, and names are compared as GBK bytes made by Gbk.
TEST(QuotePaths, MarketAndBoardByTheFirstByte) {
  struct Case {
    const char* code;
    const char* station1;
    const char* station2;
  };
  // Only a first byte of '6' selects market 1 and the shag prefix. Anything else, including a
  // leading space or an empty code, selects market 2 and szag. The code goes into the path as
  // given, untrimmed.
  const Case cases[] = {
      {"600000", "/N_StockQuote.aspx?StockCode=600000&StockMarket=1",
       "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=shag600000"},
      {"000001", "/N_StockQuote.aspx?StockCode=000001&StockMarket=2",
       "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag000001"},
      {"300750", "/N_StockQuote.aspx?StockCode=300750&StockMarket=2",
       "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag300750"},
      {" 600000", "/N_StockQuote.aspx?StockCode= 600000&StockMarket=2",
       "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag 600000"},
      {"", "/N_StockQuote.aspx?StockCode=&StockMarket=2",
       "/scripts/quoteISAPI.dll?MFCISAPICommand=dghq&code=szag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(QuoteStation1Path(c.code), c.station1);
    EXPECT_EQ(QuoteStation2Path(c.code), c.station2);
  }
}

TEST(ParseStation1Answer, SeventeenFieldsOrNothing) {
  // Any count other than seventeen fields, including one fewer or one more, yields no quote.
  for (int count : {0, 1, 5, 16, 18, 30}) {
    SCOPED_TRACE(count);
    EXPECT_FALSE(ParseStation1Answer(Station1Answer(count)).has_value());
  }
  EXPECT_FALSE(ParseStation1Answer("").has_value());
  const auto quote = ParseStation1Answer(ReadFixture("quote_station1_600000.txt"));
  ASSERT_TRUE(quote.has_value());
  EXPECT_EQ(quote->name, Gbk(u8"浦发银行"));
  EXPECT_EQ(quote->price, "10.52");
  EXPECT_EQ(quote->change, "0.13");
  EXPECT_EQ(quote->percent, "1.25%");
}

TEST(Station2Value, TheLastSixBytesAfterTheirFirstMark) {
  struct Case {
    const char* name;
    const char* cell;
    const char* value;
  };
  // Station2Value keeps what follows the cell's first '>', and of that only the last six bytes. So
  // "<b>123.45" still gives "123.45", "1234.567" loses its first two bytes, and an empty cell
  // gives an empty text.
  const Case cases[] = {
      {"a mark and a five-byte price", " class=\"v\">10.52", "10.52"},
      {"a six-byte price", " class=\"v\"><b>123.45", "123.45"},
      {"a longer value keeps its last six bytes", ">1234.567", "34.567"},
      {"a four-byte value after a mark", "<b>9.99", "9.99"},
      {"a negative per cent", ">-0.47%", "-0.47%"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Station2Value(c.cell), c.value);
  }
}

TEST(Station2Cells, CellsEndAtTheirFontOrCellEnd) {
  const TextArray cells = Station2Cells(ReadFixture("quote_station2_600000.html"));
  // Cell 0 holds the name and code, cell 14 the price, cell 15 the per cent and cell 18 the
  // reference price.
  ASSERT_EQ(CountOf(cells), 20);
  const Station2Name name = Station2NameOf(cells[0]);
  EXPECT_EQ(name.name, Gbk(u8"浦发银行"));
  EXPECT_EQ(name.codeCaption, "(600000)");
  EXPECT_EQ(Station2Value(cells[14]), "10.52");
  EXPECT_EQ(Station2Value(cells[15]), "1.25%");
  EXPECT_EQ(Station2Value(cells[18]), "10.39");
  // A page without a table gives no cells at all.
  EXPECT_TRUE(Station2Cells("<html>no table</html>").empty());
}

}  // namespace
}  // namespace zembrin
