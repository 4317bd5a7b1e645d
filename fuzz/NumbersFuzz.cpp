// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts from pages and numbers printed back: never an exponent, never a read past the
// text, and a printed number reads back as nearly the same value.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "text/Text.h"

namespace zembrin {
namespace {

using fuzz::Check;

void CheckPrinted(double value) {
  const Text printed = NumberToText(value);
  if (!std::isfinite(value)) return;
  Check(printed.find_first_of("eE") == Text::npos, "no exponent");
  const double back = TextToNumber(printed);
  Check(std::fabs(back - value) <= 1e-11 * std::fabs(value) + 1e-300 || back == value,
        "printed number reads back");
}

}  // namespace
}  // namespace zembrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The whole input as a number text first: libFuzzer's buffer ends exactly there.
  const std::string_view whole(reinterpret_cast<const char*>(data), size);
  const double parsed = zembrin::TextToNumber(whole);
  zembrin::TextToInteger(whole);
  zembrin::CheckPrinted(parsed);

  FuzzedDataProvider input(data, size);
  const double raw = input.ConsumeFloatingPoint<double>();
  const int places = input.ConsumeIntegral<int>();
  zembrin::CheckPrinted(raw);
  zembrin::CheckPrinted(zembrin::RoundTo(raw, places));
  zembrin::NumberToText(zembrin::TruncateToInteger(raw));
  zembrin::IntegerQuotient(raw, parsed);
  zembrin::NumberArray numbers = {raw, parsed, -raw, std::nan(""), parsed};
  zembrin::SortNumbers(numbers, input.ConsumeBool());
  return 0;
}
