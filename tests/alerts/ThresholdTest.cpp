// SPDX-License-Identifier: GPL-3.0-or-later
// Thresholds as typed into the rule dialog: what is read, what is refused and why, and the
// text the grid writes back, which reads as the same line.
#include <gtest/gtest.h>

#include "alerts/Threshold.h"
#include "text/Gbk.h"

namespace zembrin::alerts {
namespace {

using K = AlertKind;

// Prices take blanks, a currency suffix, a leading plus, a bare leading point and full-width
// digits. Changes take an optional percent sign, even after a blank. Amounts need a unit of 1e4 or
// 1e8, optionally followed by the currency sign. A turn reads 0 whatever is typed.
TEST(ReadThreshold, ReadsPricesPercentagesAndAmountsWithTheirUnits) {
  const struct {
    const char8_t* typed;
    AlertKind kind;
    double value;
  } cases[] = {
      {u8"12.5", K::kPriceAbove, 12.5},     {u8" 1800 ", K::kPriceBelow, 1800},
      {u8"12.5元", K::kPriceAbove, 12.5},   {u8"+.5", K::kPriceAbove, 0.5},
      {u8"１２．５", K::kPriceAbove, 12.5},  // full-width, from a Chinese input method
      {u8"5", K::kChangeAbove, 5},          {u8"5%", K::kChangeAbove, 5},
      {u8"-3.5 %", K::kChangeBelow, -3.5},  {u8"－２％", K::kChangeBelow, -2},
      {u8"1000万", K::kMainNetAbove, 1e7},  {u8"1.5亿", K::kMainNetAbove, 1.5e8},
      {u8"-200万", K::kMainNetBelow, -2e6}, {u8"3亿元", K::kMainNet5DayAbove, 3e8},
      {u8"0万", K::kMainNet5DayBelow, 0},   {u8"", K::kMainNetTurns, 0},
      {u8"whatever", K::kMainNetTurns, 0},  // a change of sign has no line to read
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(row.typed));
    // Typed text is converted to GBK first, as the dialog passes it.
    const ThresholdReading reading = ReadThreshold(row.kind, Gbk(row.typed));
    // On a miss, the refusal reason is printed in UTF-8.
    ASSERT_TRUE(reading.value) << GbkToUtf8(reading.reason);
    EXPECT_DOUBLE_EQ(*reading.value, row.value);
    EXPECT_TRUE(reading.reason.empty());
  }
}

// Prices refuse exponents, infinities and amount units. They must be over 0 and at most 100000.
// Changes must lie in (−100, 1000]. Amounts need exactly one unit and no digit grouping, and may
// reach 10000 of the 1e8 unit. A number too long to be sane fails as a malformed amount, not as
// out of range.
TEST(ReadThreshold, RefusesWhatIsNoNumberOrHasNoSaneUnitAndSaysWhy) {
  const struct {
    const char8_t* typed;
    AlertKind kind;
    const char8_t* reason;
  } cases[] = {
      {u8"", K::kPriceAbove, u8"请输入价格, 如 12.50"},
      {u8"abc", K::kPriceAbove, u8"请输入价格, 如 12.50"},
      {u8"12.5.1", K::kPriceAbove, u8"请输入价格, 如 12.50"},
      {u8"1e3", K::kPriceAbove, u8"请输入价格, 如 12.50"},
      {u8"inf", K::kPriceAbove, u8"请输入价格, 如 12.50"},
      {u8"12万", K::kPriceAbove, u8"请输入价格, 如 12.50"},
      {u8"0", K::kPriceBelow, u8"价格须大于 0"},
      {u8"-5", K::kPriceBelow, u8"价格须大于 0"},
      {u8"100001", K::kPriceAbove, u8"价格超出范围 (最高 100000)"},
      {u8"5%%", K::kChangeAbove, u8"请输入百分数, 如 5 或 5%"},
      {u8"5亿", K::kChangeAbove, u8"请输入百分数, 如 5 或 5%"},
      {u8"-100", K::kChangeBelow, u8"涨幅须大于 -100% 且不超过 1000%"},
      {u8"1000.01", K::kChangeAbove, u8"涨幅须大于 -100% 且不超过 1000%"},
      {u8"5000", K::kMainNetAbove, u8"请输入带单位 万 或 亿 的金额, 如 1000万 或 1.5亿"},
      {u8"5千", K::kMainNetAbove, u8"请输入带单位 万 或 亿 的金额, 如 1000万 或 1.5亿"},
      {u8"1000万亿", K::kMainNetAbove, u8"请输入带单位 万 或 亿 的金额, 如 1000万 或 1.5亿"},
      {u8"1,000万", K::kMainNetAbove, u8"请输入带单位 万 或 亿 的金额, 如 1000万 或 1.5亿"},
      {u8"5%", K::kMainNet5DayBelow, u8"请输入带单位 万 或 亿 的金额, 如 1000万 或 1.5亿"},
      {u8"万", K::kMainNetBelow, u8"请输入带单位 万 或 亿 的金额, 如 1000万 或 1.5亿"},
      {u8"10001亿", K::kMainNet5DayAbove, u8"金额超出范围 (最多 10000亿)"},
      {u8"99999999999999999亿", K::kMainNetAbove,
       u8"请输入带单位 万 或 亿 的金额, 如 1000万 或 1.5亿"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(row.typed));
    const ThresholdReading reading = ReadThreshold(row.kind, Gbk(row.typed));
    EXPECT_FALSE(reading.value);
    EXPECT_EQ(reading.reason, Gbk(row.reason));
  }
}

// Prices keep at least two decimals, so 12.5 becomes 12.50 while 3.125 stays as it is. Percentages
// drop trailing zeros. Amounts that are not whole multiples of 1e8 are written in the 1e4 unit:
// 123456789 becomes 12345.6789 of that unit. A turn writes nothing.
TEST(ThresholdText, WritesWhatReadsBackAsTheSameLine) {
  const struct {
    AlertKind kind;
    double value;
    const char8_t* text;
  } cases[] = {
      {K::kPriceAbove, 12.5, u8"12.50"},    {K::kPriceBelow, 3.125, u8"3.125"},
      {K::kChangeAbove, 5, u8"5%"},         {K::kChangeBelow, -3.5, u8"-3.5%"},
      {K::kMainNetAbove, 1e7, u8"1000万"},  {K::kMainNetBelow, -2e6, u8"-200万"},
      {K::kMainNetAbove, 1.5e8, u8"1.5亿"}, {K::kMainNet5DayAbove, 123456789, u8"12345.6789万"},
      {K::kMainNet5DayBelow, 0, u8"0万"},   {K::kMainNetTurns, 0, u8""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(row.text));
    const Text text = ThresholdText(row.kind, row.value);
    EXPECT_EQ(text, Gbk(row.text));
    // Reading the written text back must give the same double, so the grid's text can be saved and
    // read again without moving the line.
    const ThresholdReading back = ReadThreshold(row.kind, text);
    ASSERT_TRUE(back.value);
    EXPECT_DOUBLE_EQ(*back.value, row.value);
  }
}

}  // namespace
}  // namespace zembrin::alerts
