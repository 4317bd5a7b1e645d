// One fuzz input carrying several pages, in the order a query fetches them.
#pragma once

#include <string_view>
#include <vector>

#include "text/Text.h"

namespace zembrin::fuzz {

// Stands between two pages of one input. Chosen so that no page of the sites contains it.
inline constexpr std::string_view kPageSeparator = "\n--next-page--\n";

inline std::vector<Bytes> SplitPages(std::string_view input) {
  std::vector<Bytes> pages;
  std::size_t start = 0;
  for (std::size_t at = input.find(kPageSeparator); at != std::string_view::npos;
       at = input.find(kPageSeparator, start)) {
    pages.emplace_back(input.substr(start, at - start));
    start = at + kPageSeparator.size();
  }
  pages.emplace_back(input.substr(start));
  return pages;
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
