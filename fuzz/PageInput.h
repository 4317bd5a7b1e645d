// SPDX-License-Identifier: GPL-3.0-or-later
// One fuzz input carrying several pages, in the order a query fetches them.
#pragma once

#include <string_view>
#include <vector>

#include "text/Text.h"

namespace zembrin::fuzz {

// Stands between two pages of one input. Chosen so that no page of the sites contains it.
inline constexpr std::string_view kPageSeparator = "\n--next-page--\n";

// SplitText reads bytes of any value, zeros included.
inline std::vector<Bytes> SplitPages(std::string_view input) {
  return SplitText(input, kPageSeparator);
}

inline Bytes JoinPages(const std::vector<Bytes>& pages) {
  Bytes joined;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) joined.append(kPageSeparator);
    joined.append(pages[i]);
  }
  return joined;
}

}  // namespace zembrin::fuzz
