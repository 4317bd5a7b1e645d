// SPDX-License-Identifier: GPL-3.0-or-later
// Which exchange a code belongs to, and how each service names that exchange.
#include <gtest/gtest.h>

#include "market/Exchange.h"

namespace zembrin {
namespace {

// Leading digits alone decide the exchange. "600000" and "900000" are Shanghai, while "610000" and
// "910000" are none; "6" and "" are too short to tell.
TEST(ExchangeOf, LeadingDigitsNameTheExchange) {
  struct Case {
    const char* code;
    std::optional<Exchange> expected;
  };
  const Case cases[] = {
      {"600000", Exchange::kShanghai},
      {"688981", Exchange::kShanghai},
      {"900901", Exchange::kShanghai},
      {"000001", Exchange::kShenzhen},
      {"300750", Exchange::kShenzhen},
      {"200002", Exchange::kShenzhen},
      {"430047", Exchange::kBeijing},
      {"830799", Exchange::kBeijing},
      {"870299", Exchange::kBeijing},
      {"920001", Exchange::kBeijing},
      {"610000", std::nullopt},
      {"900000", Exchange::kShanghai},
      {"910000", std::nullopt},
      {"500000", std::nullopt},
      {"100000", std::nullopt},
      {"", std::nullopt},
      {"6", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(ExchangeOf(row.code), row.expected);
  }
}

// ListedExchangeOf adds exactly six digits to the leading-digit rule. Five or seven digits, or a
// letter, give nullopt even with a known prefix such as 92.
TEST(ListedExchangeOf, OnlySixDigitsOfAKnownExchange) {
  const struct {
    const char* code;
    std::optional<Exchange> expected;
  } cases[] = {
      {"920001", Exchange::kBeijing},  {"920819", Exchange::kBeijing},
      {"600519", Exchange::kShanghai}, {"000001", Exchange::kShenzhen},
      {"92000", std::nullopt},         {"9200011", std::nullopt},
      {"92000x", std::nullopt},        {"60", std::nullopt},
      {"910000", std::nullopt},        {"", std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(ListedExchangeOf(row.code), row.expected);
  }
}

// One Exchange value maps to three spellings: a lower-case prefix, an upper-case suffix and the
// push market number. Shenzhen and Beijing share market 0 in WatchBatchUrl's secids.
TEST(ExchangeNames, EachServiceSpellsTheExchangeItsWay) {
  const struct {
    Exchange exchange;
    const char* prefix;
    const char* suffix;
    const char* pushMarket;
  } cases[] = {
      {Exchange::kShanghai, "sh", "SH", "1"},
      {Exchange::kShenzhen, "sz", "SZ", "0"},
      // Beijing shares are market 0 on the push services, beside Shenzhen's.
      {Exchange::kBeijing, "bj", "BJ", "0"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.prefix);
    EXPECT_EQ(ExchangePrefix(row.exchange), row.prefix);
    EXPECT_EQ(ExchangeSuffix(row.exchange), row.suffix);
    EXPECT_EQ(PushMarketNumber(row.exchange), row.pushMarket);
  }
}

}  // namespace
}  // namespace zembrin
