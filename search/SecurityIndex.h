// SPDX-License-Identifier: GPL-3.0-or-later
// The securities the code box can suggest while the user types, and the lookup behind it: a
// typed text (GBK, as the box holds it) gives the best few securities, ranked by how they match:
// the exact code, then codes that start with it, then names whose pinyin initials start with
// it, then names that contain it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "live/Records.h"
#include "search/Pinyin.h"
#include "text/Text.h"

namespace zembrin::search {

inline constexpr std::size_t kMaxSuggestions = 10;

enum class MatchKind { kExactCode, kCodePrefix, kInitialsPrefix, kNamePart };

struct Suggestion {
  Text code;
  Text name;      // GBK
  Text initials;  // "GZMT"
  MatchKind kind = MatchKind::kExactCode;
  bool operator==(const Suggestion&) const = default;
};

class SecurityIndex {
 public:
  SecurityIndex() = default;
  // A code seen twice keeps its first row; a row without a six-digit code is left out.
  explicit SecurityIndex(const std::vector<live::Security>& securities);

  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  // At most `limit`, the best first; within a kind in the order of their codes. Spaces do not
  // count, letters match in either case and full-width forms as half-width. Nothing for a text
  // with nothing to look for.
  std::vector<Suggestion> Lookup(std::string_view typed, std::size_t limit = kMaxSuggestions) const;

 private:
  struct Entry {
    Text code;
    Text name;
    std::string folded;  // the name as FoldForSearch gives it
    std::string initials;
    std::uint64_t unknown = 0;
    std::uint32_t keyAt = 0;
    std::uint32_t keyLength = 0;
  };
  std::vector<Entry> entries_;   // by code
  std::vector<SymbolSet> keys_;  // every entry's key positions, end to end
};

}  // namespace zembrin::search
