// SPDX-License-Identifier: GPL-3.0-or-later
// What a character of a name can be typed as: the initials of its Mandarin readings for a Han
// character, the character itself for a letter or a digit (full-width ones as half-width).
#pragma once

#include <cstdint>
#include <optional>

namespace zembrin::search {

// A set of the symbols typed for a search: bit 0 'A' ... bit 25 'Z', bit 26 '0' ... bit 35 '9'.
using SymbolSet = std::uint64_t;

// The symbol of a typed letter (either case) or digit; nullopt for anything else.
std::optional<int> SymbolOf(char32_t c);
// 'A'..'Z', '0'..'9'.
char SymbolChar(int symbol);

struct HanInitials {
  SymbolSet letters = 0;  // every reading's initial: 银 {Y}, 行 {H, X}
  char customary = 0;     // the first reading's, upper case, for showing
};

// The initials of a Han character; nullopt when the table has no reading for it.
std::optional<HanInitials> HanInitialsOf(char32_t c);

// Full-width ASCII (U+FF01..U+FF5E) as its half-width form; anything else unchanged.
char32_t HalfWidth(char32_t c);

}  // namespace zembrin::search
