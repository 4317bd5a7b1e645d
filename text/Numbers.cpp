// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between texts and numbers. Everything here is locale-independent: Qt sets the C
// library's locale from the environment, and a decimal comma must never change how a page is read.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "text/Text.h"

namespace zembrin {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A real as decimal digits and a power of ten: value = 0.d1d2d3... x 10^pointAt, sign apart.
struct DecimalDigits {
  bool negative = false;
  std::string digits;  // no leading zero unless the value is zero
  int pointAt = 0;
};

// Rounds to `significant` digits (1..17) through printf's correctly rounded %e conversion.
DecimalDigits ToDecimalDigits(double value, int significant) {
  char buffer[64];
  const int written = std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, value);
  DecimalDigits decimal;
  if (written <= 0 || static_cast<std::size_t>(written) >= sizeof buffer) return decimal;
  const std::string_view printed(buffer, static_cast<std::size_t>(written));
  std::size_t i = 0;
  if (printed[i] == '-') {
    decimal.negative = true;
    ++i;
  }
  for (; i < printed.size() && printed[i] != 'e'; ++i) {
    if (IsDigit(printed[i])) decimal.digits.push_back(printed[i]);
  }
  int exponent = 0;
  if (i + 1 < printed.size()) {
    const char* first = printed.data() + i + 1;
    if (*first == '+') ++first;
    std::from_chars(first, printed.data() + printed.size(), exponent);
  }
  decimal.pointAt = exponent + 1;
  return decimal;
}

double FromDecimalDigits(const DecimalDigits& decimal) {
  const std::string digits = decimal.digits.empty() ? std::string("0") : decimal.digits;
  const int exponent = decimal.pointAt - static_cast<int>(digits.size());
  const std::string scientific = digits + 'e' + std::to_string(exponent);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(scientific.data(), scientific.data() + scientific.size(), value);
  if (error == std::errc::result_out_of_range) {
    value = decimal.pointAt > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  (void)end;
  return decimal.negative ? -value : value;
}

bool AllZero(const std::string& digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// Adds one unit in the last digit; a carry out of the first digit lengthens the number.
void IncrementDigits(DecimalDigits& decimal) {
  for (auto it = decimal.digits.rbegin(); it != decimal.digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  decimal.digits.insert(decimal.digits.begin(), '1');
  ++decimal.pointAt;
}

// Prints and rounds work on the value as 15 significant digits, the precision a double holds
// for any decimal input: 1.005 is rounded as the 1.005 the user typed, not as 1.00499999...
constexpr int kExactDigits = 15;
// Results of arithmetic carry noise in their last digits (100 - 37.45 is 62.550000000000004);
// twelve significant digits hide it and keep every price and percentage a page can hold.
constexpr int kPrintedDigits = 12;

}  // namespace

double TextToNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0.0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t numberStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::size_t integerDigits = i - numberStart;
  std::size_t fractionDigits = 0;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fractionDigits = i - fractionStart;
  }
  if (integerDigits + fractionDigits == 0) return 0.0;

  // from_chars sees only the digits and the point, so it never reads past them nor takes an
  // exponent or a hexadecimal prefix that the page did not mean.
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data() + numberStart, text.data() + i, value, std::chars_format::fixed);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    const std::string_view integerPart = text.substr(numberStart, integerDigits);
    const bool huge = integerPart.find_first_not_of('0') != std::string_view::npos;
    value = huge ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

int TextToInteger(std::string_view text) {
  return TruncateToInteger(TextToNumber(text));
}

// Values beyond the 32-bit range saturate and NaN gives 0: a bare cast of those is undefined.
int TruncateToInteger(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

Text NumberToText(int value) {
  return std::to_string(value);
}

Text NumberToText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  DecimalDigits decimal = ToDecimalDigits(value, kPrintedDigits);
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  if (AllZero(decimal.digits)) return "0";

  Text printed = decimal.negative ? "-" : "";
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.pointAt <= 0) {
    printed += "0.";
    printed.append(static_cast<std::size_t>(-decimal.pointAt), '0');
    printed += decimal.digits;
  } else if (decimal.pointAt >= count) {
    printed += decimal.digits;
    printed.append(static_cast<std::size_t>(decimal.pointAt - count), '0');
  } else {
    printed.append(decimal.digits, 0, static_cast<std::size_t>(decimal.pointAt));
    printed += '.';
    printed.append(decimal.digits, static_cast<std::size_t>(decimal.pointAt));
  }
  return printed;
}

// Exact halves round away from zero. Negative places round to tens, hundreds and so on.
double RoundTo(double value, int places) {
  if (!std::isfinite(value) || value == 0.0) return value;
  DecimalDigits decimal = ToDecimalDigits(value, kExactDigits);
  if (decimal.digits.size() != kExactDigits) return value;
  const std::int64_t keep = std::int64_t{decimal.pointAt} + places;
  if (keep >= kExactDigits) return value;
  if (keep < 0) return 0.0;
  const bool up = decimal.digits[static_cast<std::size_t>(keep)] >= '5';
  decimal.digits.resize(static_cast<std::size_t>(keep));
  if (up) IncrementDigits(decimal);
  if (decimal.digits.empty()) return 0.0;
  return FromDecimalDigits(decimal) + 0.0;  // + 0.0 turns a negative zero into zero
}

double AbsoluteValue(double value) {
  return std::fabs(value);
}

double IntegerQuotient(double a, double b) {
  return std::trunc(a / b);
}

// NaN breaks the strict ordering that std::sort relies on, so NaNs are set apart at the end.
void SortNumbers(NumberArray& numbers, bool ascending) {
  const auto numbersEnd = std::stable_partition(numbers.begin(), numbers.end(),
                                                [](double x) { return !std::isnan(x); });
  if (ascending) {
    std::sort(numbers.begin(), numbersEnd);
  } else {
    std::sort(numbers.begin(), numbersEnd, [](double a, double b) { return a > b; });
  }
}

}  // namespace zembrin
