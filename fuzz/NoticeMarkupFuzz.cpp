// SPDX-License-Identifier: GPL-3.0-or-later
// Any post through the notice's allow-list: what comes out holds only the allowed tags, nested
// at most to the depth and all closed, is bounded by the cap, and passes the list unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "text/NoticeMarkup.h"

namespace zembrin {
namespace {

using fuzz::Check;

// The tag names CheckTags accepts; matching is exact, so an upper-case name fails.
constexpr std::string_view kAllowed[] = {"font", "b", "i", "u", "br", "span", "p"};

bool IsAllowed(std::string_view name) {
  for (const std::string_view allowed : kAllowed) {
    if (name == allowed) return true;
  }
  return false;
}

// Walks every '<' in order, keeping a stack of open element names: a closing tag must pop the top,
// an opening one pushes and may not pass kNoticeDepth, and br neither pushes nor pops. A '<' with
// no later '>' fails at once.
void CheckTags(std::string_view out) {
  std::vector<std::string> open;
  for (std::size_t at = out.find('<'); at != std::string_view::npos; at = out.find('<', at + 1)) {
    const std::size_t end = out.find('>', at);
    Check(end != std::string_view::npos, "every tag is closed by '>'");
    std::string_view tag = out.substr(at + 1, end - at - 1);
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    // The name ends at the first blank, so attributes after it are not checked.
    const std::string name(tag.substr(0, tag.find(' ')));
    Check(IsAllowed(name), "only allowed tags are left");
    if (name == "br") continue;
    if (closing) {
      Check(!open.empty() && open.back() == name, "closing tags match in order");
      open.pop_back();
    } else {
      open.push_back(name);
      Check(static_cast<int>(open.size()) <= kNoticeDepth, "nesting stays within the depth");
    }
  }
  // Anything still on the stack at the end is an element left open.
  Check(open.empty(), "every element is closed");
}

}  // namespace
}  // namespace zembrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view post(reinterpret_cast<const char*>(data), size);
  const std::string out = zembrin::SanitizeNoticeMarkup(post);
  // Output may be longer than the input cap: the bound allows four times kNoticeMarkupBytes plus
  // 64 bytes.
  zembrin::fuzz::Check(out.size() <= 4 * zembrin::kNoticeMarkupBytes + 64,
                       "the markup stays bounded");
  zembrin::CheckTags(out);
  // Output no longer than kNoticeMarkupBytes must come out of a second pass unchanged; longer
  // output is not fed back.
  if (out.size() <= zembrin::kNoticeMarkupBytes) {
    zembrin::fuzz::Check(zembrin::SanitizeNoticeMarkup(out) == out,
                         "the list keeps its own output");
  }
  return 0;
}
