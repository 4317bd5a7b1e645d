// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SecurityIndex.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "market/Exchange.h"
#include "search/NameKey.h"
#include "text/Gbk.h"

namespace zembrin::search {
namespace {

// The typed text as symbols, when it is letters and digits only.
std::optional<std::vector<int>> SymbolsOf(std::string_view folded) {
  // Walks the folded text byte by byte and gives up at the first byte without a symbol, so "gzmt"
  // gives {6, 25, 12, 19} while any text holding a Han character gives nullopt.
  std::vector<int> symbols;
  for (const char c : folded) {
    // The cast keeps bytes above 0x7F positive: the bytes of a multi-byte UTF-8 character become
    // code points 0x80..0xFF, which are neither letters nor digits.
    const std::optional<int> symbol = SymbolOf(static_cast<unsigned char>(c));
    if (!symbol) return std::nullopt;
    symbols.push_back(*symbol);
  }
  return symbols;
}

}  // namespace

SecurityIndex::SecurityIndex(const std::vector<live::Security>& securities) {
  std::vector<const live::Security*> kept;
  kept.reserve(securities.size());
  for (const live::Security& security : securities) {
    // A stored listing may be older than the exchanges' codes: only what can be asked is found.
    if (ListedExchangeOf(security.code)) kept.push_back(&security);
  }
  // A stable sort keeps rows with equal codes in their input order, and std::unique keeps the
  // first of each run, so a duplicated code keeps its first row.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto* a, const auto* b) { return a->code < b->code; });
  kept.erase(std::unique(kept.begin(), kept.end(),
                         [](const auto* a, const auto* b) { return a->code == b->code; }),
             kept.end());
  entries_.reserve(kept.size());
  for (const live::Security* security : kept) {
    const std::string utf8 = GbkToUtf8(security->name);
    NameKey key = KeyOfName(utf8);
    Entry entry;
    entry.code = security->code;
    entry.name = security->name;
    entry.folded = FoldForSearch(utf8);
    entry.initials = std::move(key.initials);
    entry.unknown = key.unknown;
    // Each entry's key is a slice of the shared keys_ vector: an entry with four positions after 7
    // stored ones gets keyAt 7 and keyLength 4.
    entry.keyAt = static_cast<std::uint32_t>(keys_.size());
    entry.keyLength = static_cast<std::uint32_t>(key.positions.size());
    keys_.insert(keys_.end(), key.positions.begin(), key.positions.end());
    entries_.push_back(std::move(entry));
  }
  keys_.shrink_to_fit();
}

std::vector<Suggestion> SecurityIndex::Lookup(std::string_view typed, std::size_t limit) const {
  const std::string folded = FoldForSearch(GbkToUtf8(typed));
  // A text of spaces only folds to empty and finds nothing.
  if (folded.empty() || limit == 0) return {};
  const std::optional<std::vector<int>> symbols = SymbolsOf(folded);
  // Code matches need digits only; "60a" still has symbols, so it can match initials but never a
  // code.
  const bool digits = symbols && std::all_of(folded.begin(), folded.end(),
                                             [](char c) { return c >= '0' && c <= '9'; });
  // Entries are in code order, so each kind's list is too; the first `limit` of each suffice.
  std::array<std::vector<std::size_t>, 4> found;
  const auto add = [&](MatchKind kind, std::size_t index) {
    auto& list = found[static_cast<std::size_t>(kind)];
    if (list.size() < limit) list.push_back(index);
  };
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    // The else-if chain files each entry under its best kind only: typed "600" and code "600519"
    // counts as a code prefix, never also as a name part.
    if (digits && entry.code == folded) {
      add(MatchKind::kExactCode, i);
    } else if (digits && entry.code.starts_with(folded)) {
      add(MatchKind::kCodePrefix, i);
    } else if (symbols && InitialsStartWith(std::span(keys_).subspan(entry.keyAt, entry.keyLength),
                                            entry.unknown, *symbols)) {
      add(MatchKind::kInitialsPrefix, i);
    } else if (entry.folded.find(folded) != std::string::npos) {
      add(MatchKind::kNamePart, i);
    }
  }
  std::vector<Suggestion> suggestions;
  // Kinds are read in enum order, so better kinds come first: with limit 10, 3 code prefixes and
  // 20 name parts give the 3 followed by the first 7 name parts.
  for (std::size_t kind = 0; kind < found.size(); ++kind) {
    for (const std::size_t i : found[kind]) {
      if (suggestions.size() == limit) return suggestions;
      const Entry& entry = entries_[i];
      suggestions.push_back({entry.code, entry.name, entry.initials, static_cast<MatchKind>(kind)});
    }
  }
  return suggestions;
}

}  // namespace zembrin::search
