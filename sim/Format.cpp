// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zembrin::sim {

// Rounds at `places` before printing, so -0.004 at two places rounds to -0.0, which is reset to 0
// and printed as "0.00".
std::string Fixed(double value, int places) {
  const double scale = std::pow(10.0, places);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // drops the sign of a negative zero
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, rounded);
  return buffer;
}

// The sign is printed apart from the magnitude, so -7 cents gives "-0.07" and 123456 gives
// "1234.56".
std::string Money(Cents cents) {
  const Cents whole = std::llabs(cents) / 100;
  const Cents fraction = std::llabs(cents) % 100;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", cents < 0 ? "-" : "",
                static_cast<long long>(whole), static_cast<long long>(fraction));
  return buffer;
}

// The value is divided by 100 and rounded half away from zero, so 123456 gives 1235.
std::string WholeWan(Cents cents) {
  const long long rounded = std::llround(static_cast<double>(cents) / 100.0);
  return std::to_string(rounded);
}

std::string Percent(double value) {
  return Fixed(value, 2) + "%";
}

std::string Shares(Cents hundredths) {
  return Money(hundredths);
}

}  // namespace zembrin::sim
