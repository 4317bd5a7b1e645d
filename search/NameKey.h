// SPDX-License-Identifier: GPL-3.0-or-later
// A security's name as it can be typed: one set of symbols per character that counts (Han
// characters, letters, digits), so that initials typed by the user can be matched as a prefix
// of it whichever reading of each character they had in mind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/Pinyin.h"

namespace zembrin::search {

// A longer name is matched on its first characters only; real ones have at most a dozen.
inline constexpr std::size_t kMaxKeyPositions = 32;

struct NameKey {
  std::vector<SymbolSet> positions;
  // Positions of Han characters the table has no reading for: they take any letter, or none,
  // so the name still matches by its other characters.
  std::uint64_t unknown = 0;
  std::string initials;  // the customary initials, "GZMT" for 贵州茅台
};

// Punctuation, spaces and other signs ("*ST", "Ａ-B") count for nothing.
NameKey KeyOfName(std::string_view utf8Name);

// A text as the name-part search compares it: full-width forms half-width, letters upper case,
// spaces gone; a byte of no valid UTF-8 sequence as U+FFFD.
std::string FoldForSearch(std::string_view utf8);

// Whether `typed` (symbols, see Pinyin.h) can be the start of the key's initials.
bool InitialsStartWith(std::span<const SymbolSet> positions, std::uint64_t unknown,
                       std::span<const int> typed);

// The code points of a UTF-8 text; a byte that starts no valid sequence becomes U+FFFD.
std::vector<char32_t> CodePointsOf(std::string_view utf8);

}  // namespace zembrin::search
