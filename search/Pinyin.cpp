// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/Pinyin.h"

#include <algorithm>

#include "search/PinyinTable.h"

namespace zembrin::search {

std::optional<int> SymbolOf(char32_t c) {
  c = HalfWidth(c);
  // Symbols are letters 0 to 25, either case, and digits 26 to 35, after half-width folding, so
  // 'Ａ' also gives 0.
  if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A');
  if (c >= '0' && c <= '9') return static_cast<int>(26 + (c - '0'));
  return std::nullopt;
}

char SymbolChar(int symbol) {
  return static_cast<char>(symbol < 26 ? 'A' + symbol : '0' + (symbol - 26));
}

std::optional<HanInitials> HanInitialsOf(char32_t c) {
  // The table holds 16-bit code points only, so characters above the BMP have no entry.
  // lower_bound relies on kHanCodes being sorted.
  if (c > 0xFFFF) return std::nullopt;
  const std::uint16_t* end = kHanCodes + kHanCount;
  const std::uint16_t* found = std::lower_bound(kHanCodes, end, static_cast<std::uint16_t>(c));
  if (found == end || *found != c) return std::nullopt;
  const std::uint32_t packed = kHanLetters[found - kHanCodes];
  HanInitials initials;
  // The low 26 bits are the possible letters. From bit 27 up is the customary letter, counted from
  // 1.
  initials.letters = packed & ((1u << 26) - 1);
  initials.customary = static_cast<char>('A' + (packed >> 27) - 1);
  return initials;
}

char32_t HalfWidth(char32_t c) {
  // U+FF01 to U+FF5E map by a fixed offset to 0x21 to 0x7E. U+3000 is not mapped here.
  return c >= 0xFF01 && c <= 0xFF5E ? c - 0xFF01 + 0x21 : c;
}

}  // namespace zembrin::search
