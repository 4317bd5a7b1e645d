// SPDX-License-Identifier: GPL-3.0-or-later
// Cookie lines of any shape, as a hostile site's Set-Cookie lines can make them: the store never
// holds more than its bounds, never a line it was not given, and reads lines without fields.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "web/CookieStore.h"

namespace zembrin {
namespace {

using fuzz::Check;

constexpr std::size_t kPerHost = 3;
constexpr std::size_t kInTotal = 7;

std::vector<std::string> Lines(FuzzedDataProvider& input) {
  std::vector<std::string> lines(input.ConsumeIntegralInRange<std::size_t>(0, 12));
  for (std::string& line : lines) line = input.ConsumeRandomLengthString(64);
  return lines;
}

void Run(FuzzedDataProvider& input) {
  CookieStore store(kPerHost, kInTotal);
  std::set<std::string> given;
  while (input.remaining_bytes() > 0) {
    const std::vector<std::string> before = input.ConsumeBool() ? store.Lines() : Lines(input);
    const std::vector<std::string> after = Lines(input);
    given.insert(after.begin(), after.end());
    store.Update(before, after);
    const std::vector<std::string> held = store.Lines();
    Check(held.size() == store.Count(), "the count is the number of lines");
    Check(held.size() <= kInTotal, "the store keeps its total bound");
    Check(std::all_of(held.begin(), held.end(),
                      [&given](const std::string& line) { return given.count(line) != 0; }),
          "every stored line was set by an exchange");
  }
}

}  // namespace
}  // namespace zembrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  zembrin::Run(input);
  return 0;
}
