// SPDX-License-Identifier: GPL-3.0-or-later
// Any text as the live services' cookie file: every value kept is one a header line can carry
// (no line break or other control character, within its cap), the file's own bounds hold, and
// the `*` line stands in for exactly the hosts without a line of their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "live/LiveCookies.h"

namespace zembrin {
namespace {

using fuzz::Check;

void CheckValue(const std::optional<Text>& value) {
  if (!value) return;
  Check(!value->empty() && value->size() <= live::kMaxCookieValueBytes, "a value within its cap");
  for (const char c : *value) {
    const auto byte = static_cast<unsigned char>(c);
    Check((byte >= 0x20 && byte < 0x7F) || c == '\t', "a value a header line can carry");
  }
  Check(value->front() != ' ' && value->back() != ' ', "a value without blanks around it");
}

void CheckText(std::string_view text) {
  const live::CookieParse parse = live::ParseCookies(text);
  Check(parse.refusedLines >= 0, "a count of refused lines");
  Check(parse.cookies.Hosts() <= live::kMaxCookieHosts + 1, "at most the hosts a file may name");
  // A host the text does not name: the fuzzer can write any name, this one included, and then
  // the name's own line answers for it.
  const std::string_view probe = "host.without.a.line.invalid";
  const bool probeNamed = parse.cookies.Knows(probe);
  const std::optional<Text> any = parse.cookies.For(probe);
  if (!probeNamed) {
    Check(any.has_value() == parse.cookies.Knows("*"), "the star line alone covers other hosts");
  }
  CheckValue(any);
  // Every name a line of the text could give, looked up as the fetcher looks up a URL's host.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
      const std::string_view host = line.substr(first, line.find_first_of(" \t", first) - first);
      const std::optional<Text> value = parse.cookies.For(host);
      CheckValue(value);
      if (!probeNamed && host != "*" && !parse.cookies.Knows(host)) {
        Check(value == any, "a host without a line of its own gets the star line's value");
      }
    }
    start = end + 1;
  }
}

}  // namespace
}  // namespace zembrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zembrin::CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
