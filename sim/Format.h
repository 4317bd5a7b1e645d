// SPDX-License-Identifier: GPL-3.0-or-later
// Number forms as the data sites print them.
#pragma once

#include <string>

#include "sim/Market.h"

namespace zembrin::sim {

std::string Fixed(double value, int places);  // never "-0.00"
std::string Money(Cents cents);               // "1234.56", "-0.07"
std::string WholeWan(Cents cents);            // rounded to whole 万元: "1235", "-3"
std::string Percent(double value);            // "1.23%"
std::string Shares(Cents hundredths);         // per cent held, two places: "35.27"

}  // namespace zembrin::sim
