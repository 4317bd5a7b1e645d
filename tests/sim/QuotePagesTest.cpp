// SPDX-License-Identifier: GPL-3.0-or-later
// Quote stations 1 and 2, read with the field and byte rules of the quote lookup.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/Pages.h"
#include "sim/Universe.h"
#include "tests/sim/PageWalk.h"

namespace zembrin::sim {
namespace {

using walk::At;
using walk::Station2Cells;
using walk::Station2Value;

// Every case is read on 2026-12-11; only the code and the clock vary.
struct QuoteCase {
  const char* name;
  const char* code;
  const char* clock;
};

class QuoteStationsTest : public ::testing::TestWithParam<QuoteCase> {};

// Station 1 answers one comma-separated line of 17 fields. Field 0 is the code, field 1 the name
// padded with spaces, 2 the price, 3 the change, 4 the percent and 6 the previous close. For a
// price of 10.20 on a close of 10.00, the change must be 0.20 and field 4 about 2.00, with no '%'
// sign.
TEST_P(QuoteStationsTest, Station1GivesSeventeenFieldsOfTheStock) {
  const QuoteCase& c = GetParam();
  const Stock& stock = *FindStock(c.code);
  const TextArray fields = SplitText(QuoteStation1Answer(stock, At("2026-12-11", c.clock)), ",");
  ASSERT_EQ(CountOf(fields), 17);
  EXPECT_EQ(fields[0], stock.code);
  EXPECT_EQ(TrimSpaces(fields[1]), stock.name);
  const double price = TextToNumber(fields[2]);
  const double change = TextToNumber(fields[3]);
  const double previousClose = TextToNumber(fields[6]);
  EXPECT_NEAR(price - previousClose, change, 0.0051);
  EXPECT_NEAR(TextToNumber(fields[4]), change / previousClose * 100, 0.0051);
  EXPECT_EQ(FindText(fields[4], "%"), -1);
}

// Station 2 is read as station 1 is read at the same moment. Cell 0 ends with the 8-byte name and
// the 6-byte code, cell 14 holds the price, 15 the percent and 18 the previous close.
TEST_P(QuoteStationsTest, Station2CellsGiveNameCodeAndTheSameQuote) {
  const QuoteCase& c = GetParam();
  const Stock& stock = *FindStock(c.code);
  const MarketMoment moment = At("2026-12-11", c.clock);
  const TextArray cells = Station2Cells(QuoteStation2Page(stock, moment));
  ASSERT_GE(CountOf(cells), 19);
  EXPECT_EQ(TrimSpaces(LeftBytes(RightBytes(cells[0], 16), 8)), stock.name);
  EXPECT_EQ(RightBytes(cells[0], 6), stock.code);
  const TextArray fields = SplitText(QuoteStation1Answer(stock, moment), ",");
  const double price = TextToNumber(Station2Value(cells[14]));
  const double previousClose = TextToNumber(Station2Value(cells[18]));
  // Prices of four digits lose a decimal in station 2's six bytes.
  const double tolerance = TextToNumber(fields[2]) >= 1000 ? 0.051 : 0.0001;
  EXPECT_NEAR(price, TextToNumber(fields[2]), tolerance);
  EXPECT_NEAR(previousClose, TextToNumber(fields[6]), tolerance);
  // The percent must match station 1's text byte for byte, with a '%' appended.
  EXPECT_EQ(Station2Value(cells[15]), fields[4] + "%");
}

INSTANTIATE_TEST_SUITE_P(Stocks, QuoteStationsTest,
                         ::testing::Values(QuoteCase{"PufaAfterClose", "600000", "15:30"},
                                           QuoteCase{"PufaMorning", "600000", "10:12"},
                                           QuoteCase{"MoutaiFourDigitPrice", "600519", "15:30"},
                                           QuoteCase{"VankeShortName", "000002", "14:01"},
                                           QuoteCase{"CatlGrowthBoard", "300750", "15:30"},
                                           QuoteCase{"TclMixedName", "000100", "15:30"}),
                         walk::CaseName());

// Checks every stock of the universe, at the one moment after the close.
TEST(QuoteStations, EveryStockOfTheUniverseQuotesOnBothStations) {
  const MarketMoment moment = At("2026-12-11", "15:30");
  for (const Stock& stock : Stocks()) {
    SCOPED_TRACE(stock.code);
    EXPECT_EQ(CountOf(SplitText(QuoteStation1Answer(stock, moment), ",")), 17);
    const TextArray cells = Station2Cells(QuoteStation2Page(stock, moment));
    ASSERT_GE(CountOf(cells), 19);
    EXPECT_GT(TextToNumber(Station2Value(cells[14])), 0);
    EXPECT_EQ(RightBytes(cells[0], 6), stock.code);
  }
}

struct FieldCountCase {
  const char* name;
  Variant variant;
  int fields;
};

class Station1FaultTest : public ::testing::TestWithParam<FieldCountCase> {};

// Each fault variant fixes the field count. The no-data answer has no comma, so it splits into one
// field.
TEST_P(Station1FaultTest, AnswersWithTheFieldCountOfTheFault) {
  const FieldCountCase& c = GetParam();
  const Text answer =
      QuoteStation1Answer(*FindStock("600000"), At("2026-12-11", "15:30"), c.variant);
  EXPECT_EQ(CountOf(SplitText(answer, ",")), c.fields);
}

INSTANTIATE_TEST_SUITE_P(Faults, Station1FaultTest,
                         ::testing::Values(FieldCountCase{"Sixteen", Variant::kFields16, 16},
                                           FieldCountCase{"Eighteen", Variant::kFields18, 18},
                                           FieldCountCase{"NoData", Variant::kNoData, 1}),
                         walk::CaseName());

// The no-data page must offer no "<td" cell at all.
TEST(QuoteStations, Station2NoDataPageHasNoCell) {
  EXPECT_EQ(CountOf(Station2Cells(QuoteStation2NoData())), 0);
}

TEST(QuoteStations, Station2SingleRowFaultHasOneCell) {
  const Text page =
      QuoteStation2Page(*FindStock("600000"), At("2026-12-11", "15:30"), Variant::kSingleRow);
  EXPECT_EQ(CountOf(Station2Cells(page)), 1);
}

}  // namespace
}  // namespace zembrin::sim
