// SPDX-License-Identifier: GPL-3.0-or-later
// Which exchange lists a six-digit code, by its leading digits: the one table that the quote
// stations and the live services share.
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

// Beijing's 92xxxx codes are why a "leading 9 means Shanghai" rule is not enough.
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

}  // namespace zembrin
