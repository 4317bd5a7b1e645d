// SPDX-License-Identifier: GPL-3.0-or-later
// Text, number and byte-sequence operations shared by every subsystem.
//
// A Text is a GBK byte string. Lengths and positions count bytes, positions are 1-based and a
// failed search gives -1. No operation here knows where a double-byte character begins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zembrin {

using Text = std::string;   // GBK bytes, never holding a zero byte
using Bytes = std::string;  // bytes of any value, zero bytes allowed
using TextArray = std::vector<Text>;
using NumberArray = std::vector<double>;

int TextLength(std::string_view text);
int CompareTexts(std::string_view a, std::string_view b);

template <typename... Parts>
Text JoinTexts(std::string_view first, const Parts&... rest) {
  Text joined;
  joined.reserve(first.size() + (std::string_view(rest).size() + ... + 0));
  joined.append(first);
  (joined.append(std::string_view(rest)), ...);
  return joined;
}

Text LeftBytes(std::string_view text, int n);
Text RightBytes(std::string_view text, int n);
Text MiddleBytes(std::string_view text, int start, int n);
int FindText(std::string_view text, std::string_view needle, int start = 1,
             bool ignoreCase = false);
int FindTextReverse(std::string_view text, std::string_view needle);
Text ReplaceAll(std::string_view text, std::string_view old, std::string_view replacement = {},
                bool caseSensitive = true);
Text ReplaceSpan(std::string_view text, int start, int n, std::string_view replacement = {});
TextArray SplitText(std::string_view text, std::string_view separator);
Text TrimSpaces(std::string_view text);
Text RemoveSpaces(std::string_view text);
Text UpperAscii(std::string_view text);
Text LowerAscii(std::string_view text);
Text SpaceText(int n);
Text TextBetween(std::string_view text, std::string_view left, std::string_view right);
Text TextAfterLast(std::string_view text, std::string_view marker);

double TextToNumber(std::string_view text);
int TextToInteger(std::string_view text);
Text NumberToText(int value);
Text NumberToText(double value);
double RoundTo(double value, int places);
double AbsoluteValue(double value);
double IntegerQuotient(double a, double b);  // a / b with its fraction dropped toward zero
int TruncateToInteger(double value);         // every real-to-integer conversion truncates

template <typename Array>
int CountOf(const Array& array) {
  return static_cast<int>(array.size());
}
void SortNumbers(NumberArray& numbers, bool ascending = true);

// Piece `index` (from 0) of a split text, or the empty text when a short page has no such piece.
inline const Text& PieceAt(const TextArray& pieces, int index) {
  static const Text kMissing;
  return index >= 0 && index < CountOf(pieces) ? pieces[static_cast<std::size_t>(index)] : kMissing;
}

Text BytesToText(std::string_view bytes);
Bytes TextToBytes(std::string_view text);
Bytes TextToBytes(std::int32_t value);  // its 4 bytes, least significant first

}  // namespace zembrin
