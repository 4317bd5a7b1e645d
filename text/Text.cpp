// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-wise searching, cutting and joining of GBK texts. Positions are 1-based; every index is
// checked against the text's length before use, so out-of-range arguments only shorten results.
#include "text/Text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zembrin {

namespace {

constexpr char kSpace = ' ';

bool IsAsciiUpper(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsAsciiLower(unsigned char c) {
  return c >= 'a' && c <= 'z';
}

char FoldAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return IsAsciiUpper(byte) ? static_cast<char>(byte + ('a' - 'A')) : c;
}

// A byte from 0x81 to 0xFE opens a double-byte character whose second byte may look like an
// ASCII letter (0x40..0x7E); neither byte may change case.
bool IsLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

int ClampToInt(std::size_t n) {
  constexpr auto kMax = static_cast<std::size_t>(INT32_MAX);
  return static_cast<int>(std::min(n, kMax));
}

// 0-based offset of the first match at or after `from`, or npos.
std::size_t FindFrom(std::string_view text, std::string_view needle, std::size_t from,
                     bool ignoreCase) {
  if (needle.empty() || from > text.size() || needle.size() > text.size() - from) {
    return std::string_view::npos;
  }
  if (!ignoreCase) return text.find(needle, from);
  const auto last = text.size() - needle.size();
  for (std::size_t i = from; i <= last; ++i) {
    bool same = true;
    for (std::size_t k = 0; k < needle.size() && same; ++k) {
      same = FoldAscii(text[i + k]) == FoldAscii(needle[k]);
    }
    if (same) return i;
  }
  return std::string_view::npos;
}

Text ChangeCase(std::string_view text, bool toUpper) {
  Text changed(text);
  for (std::size_t i = 0; i < changed.size(); ++i) {
    const auto byte = static_cast<unsigned char>(changed[i]);
    if (IsLeadByte(byte)) {
      ++i;  // skip the second byte of the character as well
    } else if (toUpper && IsAsciiLower(byte)) {
      changed[i] = static_cast<char>(byte - ('a' - 'A'));
    } else if (!toUpper && IsAsciiUpper(byte)) {
      changed[i] = static_cast<char>(byte + ('a' - 'A'));
    }
  }
  return changed;
}

}  // namespace

int TextLength(std::string_view text) {
  return ClampToInt(text.size());
}

int CompareTexts(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (order != 0) return order < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

Text LeftBytes(std::string_view text, int n) {
  if (n <= 0) return {};
  return Text(text.substr(0, static_cast<std::size_t>(n)));
}

Text RightBytes(std::string_view text, int n) {
  if (n <= 0) return {};
  const auto count = std::min(text.size(), static_cast<std::size_t>(n));
  return Text(text.substr(text.size() - count));
}

// A start below 1 reads from byte 1 for n bytes: the only caller that passes one (a text
// between markers whose left marker is missing) wants the text from its beginning to its end.
Text MiddleBytes(std::string_view text, int start, int n) {
  if (n <= 0) return {};
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  if (from >= text.size()) return {};
  return Text(text.substr(from, static_cast<std::size_t>(n)));
}

int FindText(std::string_view text, std::string_view needle, int start, bool ignoreCase) {
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  const std::size_t at = FindFrom(text, needle, from, ignoreCase);
  if (at == std::string_view::npos || at >= static_cast<std::size_t>(INT32_MAX)) return -1;
  return static_cast<int>(at) + 1;
}

int FindTextReverse(std::string_view text, std::string_view needle) {
  if (needle.empty()) return -1;
  const std::size_t at = text.rfind(needle);
  if (at == std::string_view::npos || at >= static_cast<std::size_t>(INT32_MAX)) return -1;
  return static_cast<int>(at) + 1;
}

Text ReplaceAll(std::string_view text, std::string_view old, std::string_view replacement,
                bool caseSensitive) {
  if (old.empty()) return Text(text);  // nothing to find: an empty needle would never advance
  Text result;
  result.reserve(text.size());
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = FindFrom(text, old, from, !caseSensitive);
    if (at == std::string_view::npos) break;
    result.append(text.substr(from, at - from));
    result.append(replacement);
    from = at + old.size();
  }
  result.append(text.substr(from));
  return result;
}

// Out-of-range spans are clipped to the text: a start beyond the end appends, a count beyond
// the end replaces the rest.
Text ReplaceSpan(std::string_view text, int start, int n, std::string_view replacement) {
  const std::size_t from =
      std::min(text.size(), start < 1 ? std::size_t{0} : static_cast<std::size_t>(start) - 1);
  const std::size_t count = std::min(text.size() - from, n < 0 ? 0 : static_cast<std::size_t>(n));
  return JoinTexts(text.substr(0, from), replacement, text.substr(from + count));
}

// A text ending with the separator gives a final empty member; the empty text gives one empty
// member. An empty separator splits nothing.
TextArray SplitText(std::string_view text, std::string_view separator) {
  TextArray pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t from = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, from)) {
    pieces.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  pieces.emplace_back(text.substr(from));
  return pieces;
}

Text TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpace);
  return Text(text.substr(first, last - first + 1));
}

Text RemoveSpaces(std::string_view text) {
  Text result;
  result.reserve(text.size());
  std::copy_if(text.begin(), text.end(), std::back_inserter(result),
               [](char c) { return c != kSpace; });
  return result;
}

Text UpperAscii(std::string_view text) {
  return ChangeCase(text, true);
}
Text LowerAscii(std::string_view text) {
  return ChangeCase(text, false);
}

Text SpaceText(int n) {
  return n <= 0 ? Text() : Text(static_cast<std::size_t>(n), kSpace);
}

Text TextBetween(std::string_view text, std::string_view left, std::string_view right) {
  const std::int64_t leftAt = FindText(text, left);
  const std::int64_t restStart = leftAt + TextLength(left);  // with no left marker: its length - 1
  const Text rest = MiddleBytes(
      text, static_cast<int>(std::min<std::int64_t>(restStart, INT32_MAX)), TextLength(text));
  const int rightAt = FindText(rest, right);
  return MiddleBytes(rest, 1, rightAt - 1);
}

Text TextAfterLast(std::string_view text, std::string_view marker) {
  const int lastAt = FindTextReverse(text, marker);
  if (lastAt < 0) return Text(text);
  return RightBytes(text, TextLength(text) - lastAt);
}

Text BytesToText(std::string_view bytes) {
  return Text(bytes.substr(0, bytes.find('\0')));
}

Bytes TextToBytes(std::string_view text) {
  return Bytes(text);
}

Bytes TextToBytes(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  Bytes bytes(4, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFFU);
  }
  return bytes;
}

}  // namespace zembrin
