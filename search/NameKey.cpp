// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/NameKey.h"

namespace zembrin::search {
namespace {

// Bits 0 to 25 are the letter symbols; digit symbols 26 to 35 are excluded.
constexpr SymbolSet kAnyLetter = (SymbolSet{1} << 26) - 1;

bool IsHan(char32_t c) {
  // These are the CJK ideograph ranges (unified, extension A, compatibility, planes 2 and 3) plus
  // U+3007.
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3007;
}

void AppendUtf8(std::string& out, char32_t c) {
  // The sequence length follows the code point's range: 1 byte below 0x80, 2 below 0x800, 3 below
  // 0x10000, otherwise 4.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The positions reachable from `states` by passing over characters the table lacks.
std::uint64_t PastUnknown(std::uint64_t states, std::uint64_t unknown) {
  // This repeats until a fixed point. Each state at an unknown position also reaches the next one.
  // For example, states 1 with unknown 0b11 grows to 0b11, then to 0b111, then stops.
  for (std::uint64_t more = (states & unknown) << 1; (more & ~states) != 0;
       more = (states & unknown) << 1) {
    states |= more;
  }
  return states;
}

}  // namespace

std::vector<char32_t> CodePointsOf(std::string_view utf8) {
  std::vector<char32_t> codes;
  codes.reserve(utf8.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = byte(i);
    // Leads 0x80 to 0xC1 (continuation bytes and overlong two-byte leads) and 0xF5 and above start
    // no sequence.
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    bool valid = length != 0 && i + length <= utf8.size();
    // 0x7F >> length keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (byte(i + k) & 0xC0) == 0x80;
      code = (code << 6) | (byte(i + k) & 0x3F);
    }
    codes.push_back(valid ? code : 0xFFFD);
    // An invalid lead advances by one byte only, so the following bytes are decoded afresh.
    i += valid ? length : 1;
  }
  return codes;
}

NameKey KeyOfName(std::string_view utf8Name) {
  NameKey key;
  for (const char32_t c : CodePointsOf(utf8Name)) {
    // The cap of 32 keeps every position's bit within the 64-bit unknown mask.
    if (key.positions.size() == kMaxKeyPositions) break;
    if (const std::optional<int> symbol = SymbolOf(c)) {
      key.positions.push_back(SymbolSet{1} << *symbol);
      key.initials += SymbolChar(*symbol);
    } else if (const std::optional<HanInitials> han = HanInitialsOf(c)) {
      key.positions.push_back(han->letters);
      key.initials += han->customary;
    } else if (IsHan(c)) {
      // An unreadable Han character takes any letter and adds nothing to initials. Other
      // characters add no position at all.
      key.unknown |= std::uint64_t{1} << key.positions.size();
      key.positions.push_back(kAnyLetter);
    }
  }
  return key;
}

std::string FoldForSearch(std::string_view utf8) {
  std::string folded;
  folded.reserve(utf8.size());
  for (const char32_t original : CodePointsOf(utf8)) {
    // Folding to half-width comes first, so full-width letters are upper-cased too.
    char32_t c = HalfWidth(original);
    if (c == ' ' || c == 0x3000) continue;
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    AppendUtf8(folded, c);
  }
  return folded;
}

bool InitialsStartWith(std::span<const SymbolSet> positions, std::uint64_t unknown,
                       std::span<const int> typed) {
  // The set of positions the typed symbols so far can have led to, as bits.
  std::uint64_t states = PastUnknown(1, unknown);
  for (const int symbol : typed) {
    const SymbolSet bit = SymbolSet{1} << symbol;
    std::uint64_t next = 0;
    for (std::size_t p = 0; p < positions.size(); ++p) {
      // p + 1 is at most 32, so the shift fits in 64 bits. Empty typed input returns true.
      if ((states >> p & 1) != 0 && (positions[p] & bit) != 0) next |= std::uint64_t{1} << (p + 1);
    }
    if (next == 0) return false;
    states = PastUnknown(next, unknown);
  }
  return true;
}

}  // namespace zembrin::search
