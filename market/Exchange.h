// SPDX-License-Identifier: GPL-3.0-or-later
// Which exchange lists a six-digit code, by its leading digits, and how each service names that
// exchange: the one table that the quote stations, the live services, the watchlist file and the
// simulator share.
#pragma once

#include <optional>
#include <string_view>

namespace zembrin {

enum class Exchange { kShanghai, kShenzhen, kBeijing };

// Six ASCII digits: the form of every code an exchange lists.
inline constexpr bool IsSixDigits(std::string_view text) {
  if (text.size() != 6) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The exchange that the leading digits name, whatever follows them. Beijing's 92xxxx codes (the
// exchange moved its listings there from 2024) are why a "leading 9 means Shanghai" rule is not
// enough.
inline std::optional<Exchange> ExchangeOf(std::string_view code) {
  struct Prefix {
    std::string_view digits;
    Exchange exchange;
  };
  static constexpr Prefix kPrefixes[] = {
      {"60", Exchange::kShanghai}, {"68", Exchange::kShanghai}, {"900", Exchange::kShanghai},
      {"00", Exchange::kShenzhen}, {"30", Exchange::kShenzhen}, {"20", Exchange::kShenzhen},
      {"43", Exchange::kBeijing},  {"83", Exchange::kBeijing},  {"87", Exchange::kBeijing},
      {"92", Exchange::kBeijing},
  };
  for (const Prefix& prefix : kPrefixes) {
    if (code.starts_with(prefix.digits)) return prefix.exchange;
  }
  return std::nullopt;
}

// The exchange of a code that can be listed: six digits whose leading ones name an exchange.
inline std::optional<Exchange> ListedExchangeOf(std::string_view code) {
  if (!IsSixDigits(code)) return std::nullopt;
  return ExchangeOf(code);
}

// "sh", "sz", "bj": the quote services' symbol prefix (qt.gtimg.cn/q=bj920001) and the
// watchlist file's.
inline constexpr std::string_view ExchangePrefix(Exchange exchange) {
  switch (exchange) {
    case Exchange::kShanghai:
      return "sh";
    case Exchange::kShenzhen:
      return "sz";
    case Exchange::kBeijing:
      return "bj";
  }
  return {};
}

// "SH", "SZ", "BJ": the suffix of the report services' security code ("920001.BJ").
inline constexpr std::string_view ExchangeSuffix(Exchange exchange) {
  switch (exchange) {
    case Exchange::kShanghai:
      return "SH";
    case Exchange::kShenzhen:
      return "SZ";
    case Exchange::kBeijing:
      return "BJ";
  }
  return {};
}

// The market number before the code in the push services' secid: 1 for Shanghai, 0 for
// Shenzhen and for Beijing, whose shares the services list as market 0 (m:0+t:81+s:2048).
inline constexpr std::string_view PushMarketNumber(Exchange exchange) {
  return exchange == Exchange::kShanghai ? "1" : "0";
}

}  // namespace zembrin
