// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text/Text.h"

namespace zembrin {
namespace {

// TextToNumber reads leading spaces (only ' ', not tab), an optional sign, then digits with at
// most one point, and it stops at the first other byte. It takes no exponent, no hexadecimal and
// no thousands separator. Text without a digit before the stop gives 0, so "-", "." and "- 3" all
// read as 0. A value past the double range gives infinity, and one below it gives 0.
TEST(TextToNumber, Table) {
  const struct {
    const char* name;
    Text text;
    double expected;
  } cases[] = {
      {"per cent sign ignored", "12.5%", 12.5},
      {"negative", "-3.2", -3.2},
      {"explicit plus", "+4", 4.0},
      {"leading spaces", "   7.25abc", 7.25},
      {"not a number", "abc", 0.0},
      {"empty", "", 0.0},
      {"only spaces", "   ", 0.0},
      {"sign alone", "-", 0.0},
      {"sign then letters", "-x", 0.0},
      {"point alone", ".", 0.0},
      {"fraction without integer part", ".5", 0.5},
      {"trailing point", "12.", 12.0},
      {"no exponent taken", "1e5", 1.0},
      {"no hexadecimal taken", "0x1A", 0.0},
      {"second point ends the number", "1.2.3", 1.2},
      {"space after sign ends it", "- 3", 0.0},
      {"tab is not a leading space", "\t5", 0.0},
      {"thousands separator ends it", "1,234", 1.0},
      {"GBK unit after the number", "3.5\xCD\xF2", 3.5},
      {"many digits", "123456789012345678901234567890", 1.2345678901234568e29},
      {"beyond double range", "1" + Text(400, '0'), std::numeric_limits<double>::infinity()},
      {"below double range", "0." + Text(400, '0') + "1", 0.0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // EXPECT_DOUBLE_EQ allows four units in the last place, so the long digit run compares against
    // its nearest double; infinity compares equal to infinity for the out-of-range row.
    EXPECT_DOUBLE_EQ(TextToNumber(row.text), row.expected);
  }
}

// A number that fills its view exactly: any read past the end would see the digits that follow
// in the larger buffer.
TEST(TextToNumber, StopsAtTheEndOfTheView) {
  const Text buffer = "12345";
  // The view covers only "12" of "12345", so a result of 12 rather than 12345 shows that the
  // parser stops at the view's size, not at a terminator.
  EXPECT_DOUBLE_EQ(TextToNumber(std::string_view(buffer).substr(0, 2)), 12.0);
  EXPECT_DOUBLE_EQ(TextToNumber(std::string_view(buffer).substr(0, 0)), 0.0);
  const Text withPoint = "1.25";
  // "1.2" is a view into "1.25", so the fraction must end at the view's third byte.
  EXPECT_DOUBLE_EQ(TextToNumber(std::string_view(withPoint).substr(0, 3)), 1.2);
}

// TextToInteger reads as TextToNumber does, then truncates toward zero and clamps to the int
// range. "99999999999" gives 2147483647 and "-99999999999" gives -2147483648, and a run too long
// for a double (infinity) still clamps to the maximum.
TEST(TextToInteger, Table) {
  const struct {
    const char* name;
    Text text;
    int expected;
  } cases[] = {
      {"truncates negative toward zero", "-7.9", -7},
      {"truncates positive toward zero", "7.9", 7},
      {"not a number", "x", 0},
      {"saturates above", "99999999999", 2147483647},
      {"saturates below", "-99999999999", -2147483647 - 1},
      {"infinite text saturates", "1" + Text(400, '9'), 2147483647},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextToInteger(row.text), row.expected);
  }
}

// NaN converts to 0. -0.99 truncates toward zero to 0, not -1. 2147483647.5 truncates to exactly
// the int maximum rather than overflowing.
TEST(TruncateToInteger, NanIsZero) {
  EXPECT_EQ(TruncateToInteger(std::nan("")), 0);
  EXPECT_EQ(TruncateToInteger(-0.99), 0);
  EXPECT_EQ(TruncateToInteger(2147483647.5), 2147483647);
}

TEST(NumberToText, Integers) {
  EXPECT_EQ(NumberToText(5), "5");
  EXPECT_EQ(NumberToText(-12), "-12");
  EXPECT_EQ(NumberToText(0), "0");
  // The int minimum must print with its full digits, so the negative case cannot be printed as a
  // sign followed by the negated value, which would overflow.
  EXPECT_EQ(NumberToText(-2147483647 - 1), "-2147483648");
}

// Reals print at twelve significant digits, with trailing zeros and a bare point dropped, and
// never in exponent form. 0.1 + 0.2 is 0.30000000000000004, which rounds at twelve digits to
// 0.300000000000 and prints "0.3". 999999999999.7 rounds at twelve digits into a thirteenth digit,
// "1000000000000". Negative zero, and a product that underflows to zero, print "0".
TEST(NumberToText, Reals) {
  const struct {
    const char* name;
    double value;
    Text expected;
  } cases[] = {
      {"whole value has no point", 3.0, "3"},
      {"hundred", 100.0, "100"},
      {"negative quarter", -0.25, "-0.25"},
      {"half", 0.5, "0.5"},
      {"difference of prices", 100 - 37.45, "62.55"},
      {"sum with binary noise", 0.1 + 0.2, "0.3"},
      {"large whole, no exponent", 1e20, "100000000000000000000"},
      {"small, no exponent", 1e-7, "0.0000001"},
      {"negative small", -1.5e-5, "-0.000015"},
      {"negative zero", -0.0, "0"},
      {"zero", 0.0, "0"},
      {"a third at twelve digits", 1.0 / 3.0, "0.333333333333"},
      {"rounding carries into a new digit", 999999999999.7, "1000000000000"},
      {"money", 123456.78, "123456.78"},
      {"negative with fraction", -3.2, "-3.2"},
      {"change per cent", 1.23 - 4.56, "-3.33"},
      {"tiny noise rounds to zero", 1e-300 * 1e-300, "0"},
      {"infinity", std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NumberToText(row.value), row.expected);
  }
}

// Magnitudes far outside the usual range must still print as plain digits with no 'e', 'E' or '+'.
// Reading the text back must agree with the value to a relative 1e-11, which is the rounding that
// twelve significant digits allow.
TEST(NumberToText, NeverPrintsAnExponent) {
  for (const double value : {1e300, -1e300, 5e-324, 1.7976931348623157e308, 1e-100}) {
    SCOPED_TRACE(value);
    const Text printed = NumberToText(value);
    EXPECT_EQ(printed.find_first_of("eE+"), Text::npos) << printed;
    EXPECT_NEAR(TextToNumber(printed) / value, 1.0, 1e-11);  // twelve significant digits
  }
}

// RoundTo rounds half away from zero at `places` decimals, and negative places round to tens or
// hundreds. 1.005 is stored slightly below 1.005 yet gives 1.01, so rounding follows the value as
// typed. An int-maximum places count leaves the value as it is, and the int minimum rounds it to
// 0.
TEST(RoundTo, Table) {
  const struct {
    const char* name;
    double value;
    int places;
    double expected;
  } cases[] = {
      {"two places", 3.14159, 2, 3.14},
      {"half away from zero as typed", 1.005, 2, 1.01},
      {"negative half away from zero", -2.5, 0, -3.0},
      {"positive half", 2.5, 0, 3.0},
      {"change per cent", 100 - 37.456, 2, 62.54},
      {"no places", 7.6, 0, 8.0},
      {"tens", 1234.0, -1, 1230.0},
      {"hundreds up", 1250.0, -2, 1300.0},
      {"below the first digit rounds to zero", 0.004, 2, 0.0},
      {"first dropped digit decides", 0.005, 2, 0.01},
      {"carry over nines", 9.999, 2, 10.0},
      {"more places than digits", 0.1, 20, 0.1},
      {"huge places", 1.25, 2147483647, 1.25},
      {"huge negative places", 1.25, -2147483647 - 1, 0.0},
      {"zero", 0.0, 2, 0.0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_DOUBLE_EQ(RoundTo(row.value, row.places), row.expected);
  }
}

TEST(RoundTo, PrintsCleanly) {
  // -0.004 at two places rounds to a zero that may be negative, and printing it must still give
  // "0"; infinity passes through RoundTo unchanged.
  EXPECT_EQ(NumberToText(RoundTo(-0.004, 2)), "0");
  EXPECT_EQ(NumberToText(RoundTo(12.345678, 2)), "12.35");
  EXPECT_TRUE(std::isinf(RoundTo(std::numeric_limits<double>::infinity(), 2)));
}

// IntegerQuotient truncates toward zero: -7 / 2 = -3.5 gives -3, not -4, and 7.5 / -2.5 = -3
// exactly.
TEST(Arithmetic, QuotientAndAbsolute) {
  EXPECT_DOUBLE_EQ(IntegerQuotient(7.0, 2.0), 3.0);
  EXPECT_DOUBLE_EQ(IntegerQuotient(-7.0, 2.0), -3.0);
  EXPECT_DOUBLE_EQ(IntegerQuotient(7.5, -2.5), -3.0);
  EXPECT_DOUBLE_EQ(AbsoluteValue(-2.5), 2.5);
  EXPECT_DOUBLE_EQ(AbsoluteValue(2.5), 2.5);
}

// SortNumbers sorts in place and keeps duplicates; an empty or one-member array comes back
// unchanged.
TEST(SortNumbers, Table) {
  const double nan = std::nan("");
  const struct {
    const char* name;
    NumberArray numbers;
    bool ascending;
    NumberArray expected;
  } cases[] = {
      {"ascending", {3, -1, 2}, true, {-1, 2, 3}},
      {"descending", {3, -1, 2, 3}, false, {3, 3, 2, -1}},
      {"empty", {}, true, {}},
      {"one", {5}, false, {5}},
  };
  // Each row is copied because the table is const and SortNumbers changes its argument.
  for (auto row : cases) {
    SCOPED_TRACE(row.name);
    SortNumbers(row.numbers, row.ascending);
    EXPECT_EQ(row.numbers, row.expected);
  }
  // With NaNs mixed in and a descending sort, the numbers come first in order and both NaNs end up
  // at the back.
  NumberArray withNan = {2, nan, 1, nan, 3};
  SortNumbers(withNan, false);
  ASSERT_EQ(withNan.size(), 5U);
  EXPECT_EQ((NumberArray{withNan[0], withNan[1], withNan[2]}), (NumberArray{3, 2, 1}));
  EXPECT_TRUE(std::isnan(withNan[3]) && std::isnan(withNan[4]));
}

}  // namespace
}  // namespace zembrin
