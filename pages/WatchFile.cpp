// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/WatchFile.h"

#include <cstdint>
#include <optional>
#include <set>

#include "pages/WatchList.h"
#include "text/Gbk.h"

namespace zembrin {
namespace {

// These byte-order marks are checked in this order by DecodeWatchFile.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
// U+FFFD is what a lone surrogate becomes.
constexpr char32_t kReplacement = 0xFFFD;

unsigned Byte(char c) {
  return static_cast<unsigned char>(c);
}

// Standard UTF-8 uses one byte below 0x80, two below 0x800, three below 0x10000, and four
// otherwise. For example, U+4E2D becomes E4 B8 AD.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// UTF-16 code units after the mark to UTF-8; a lone surrogate becomes U+FFFD, an odd last byte
// is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian) {
  std::string out;
  out.reserve(bytes.size());
  // Two bytes form one code unit. The flag decides which of them is the high byte.
  const auto unitAt = [&](std::size_t at) -> char32_t {
    const unsigned first = Byte(bytes[at]);
    const unsigned second = Byte(bytes[at + 1]);
    return littleEndian ? (second << 8 | first) : (first << 8 | second);
  };
  // The loop stops before a lone last byte, so an odd length drops it.
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const char32_t unit = unitAt(at);
    // A high surrogate pairs only when a whole next unit exists and it is a low surrogate. For
    // example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < bytes.size()) {
      const char32_t low = unitAt(at + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    // An unpaired surrogate of either half is replaced rather than encoded.
    AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
  }
  return out;
}

// The length of the well-formed UTF-8 sequence at the front of `text`, 0 when there is none
// (no overlong forms, no surrogates, nothing past U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text) {
  // text[0] is read unchecked, so callers must pass non-empty text, as IsUtf8's loop does.
  const unsigned lead = Byte(text[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // Narrowed second-byte ranges refuse overlong forms (after E0 and F0), surrogates (after ED) and
  // anything past U+10FFFF (after F4). C0, C1 and F5 upward are never leads.
  unsigned low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (Byte(text[1]) < low || Byte(text[1]) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((Byte(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceAt(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (Byte(c) >= 0x80) return false;
  }
  return true;
}

// The length of the GBK character at the front: a lead byte 0x81-0xFE with its trail byte, or
// one byte.
std::size_t GbkCharacterAt(std::string_view text) {
  const unsigned lead = Byte(text[0]);
  // A lead byte at the very end, or one without a valid trail, counts as a single byte, so
  // WholeCharacters always advances.
  if (lead < 0x81 || lead > 0xFE || text.size() < 2) return 1;
  const unsigned trail = Byte(text[1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // Blanks are stripped from both ends. All-blank text gives an empty view.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // A line may end with CR LF, a lone CR or a lone LF, so "a\r\nb\n" gives "a" and "b". A final
    // line end adds no empty line.
    const std::size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    const std::size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
  return lines;
}

// A table's separator, from its first line that is not blank: a comma, else a tab, else none.
char SeparatorOf(const std::vector<std::string_view>& lines) {
  for (const std::string_view line : lines) {
    // Only the first non-blank line decides: a comma there wins even if later lines use tabs, and
    // a line with neither means no separator.
    if (Trimmed(line).empty()) continue;
    if (line.find(',') != std::string_view::npos) return ',';
    if (line.find('\t') != std::string_view::npos) return '\t';
    return '\0';
  }
  return '\0';
}

bool NamesCodes(std::string_view cell) {
  cell = Trimmed(cell);
  const Text lower = LowerAscii(cell);
  // A header cell names codes when it ends with 代码 or equals "code", "symbol" or "ticker" in any
  // ASCII case.
  return cell.ends_with(Gbk(u8"代码")) || lower == "code" || lower == "symbol" || lower == "ticker";
}

// The code column a header row names.
std::optional<std::size_t> NamedColumn(const std::vector<Text>& header) {
  for (std::size_t column = 0; column < header.size(); ++column) {
    if (NamesCodes(header[column])) return column;
  }
  return std::nullopt;
}

bool HoldsACode(const std::vector<Text>& fields) {
  for (const Text& field : fields) {
    if (NormalWatchCode(field)) return true;
  }
  return false;
}

}  // namespace

Text DecodeWatchFile(std::string_view bytes) {
  // Marks are tried before sniffing the content. Text that is all ASCII, or not valid UTF-8, is
  // kept unchanged as GBK.
  if (bytes.starts_with(kUtf8Mark)) return Utf8ToGbk(bytes.substr(kUtf8Mark.size()));
  if (bytes.starts_with(kUtf16LeMark)) return Utf8ToGbk(Utf16ToUtf8(bytes.substr(2), true));
  if (bytes.starts_with(kUtf16BeMark)) return Utf8ToGbk(Utf16ToUtf8(bytes.substr(2), false));
  if (!IsAscii(bytes) && IsUtf8(bytes)) return Utf8ToGbk(bytes);
  return Text(bytes);
}

std::vector<Text> WatchFileFields(std::string_view line, char separator) {
  // Starting with one field means an empty line, or one without a separator, still gives exactly
  // one field.
  std::vector<Text> fields(1);
  if (separator == '\0') {
    fields.front() = Text(line);
    return fields;
  }
  bool quoted = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (quoted) {
      if (c != '"') {
        fields.back().push_back(c);
      } else if (at + 1 < line.size() && line[at + 1] == '"') {
        fields.back().push_back('"');
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == separator) {
      fields.emplace_back();
    } else if (c == '"' && Trimmed(fields.back()).empty()) {
      fields.back().clear();
      quoted = true;
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

Text WholeCharacters(std::string_view text, std::size_t maxBytes) {
  std::size_t kept = 0;
  while (kept < text.size()) {
    const std::size_t length = GbkCharacterAt(text.substr(kept));
    // The cut falls only at a character boundary. With maxBytes 5 and three 2-byte characters, 4
    // bytes are kept.
    if (kept + length > maxBytes) break;
    kept += length;
  }
  return Text(text.substr(0, kept));
}

WatchImport ReadWatchFile(std::string_view bytes) {
  WatchImport import;
  const Text text = DecodeWatchFile(bytes);
  const std::vector<std::string_view> lines = Lines(text);
  const char separator = SeparatorOf(lines);
  // The first non-blank line is a header when it names a code column, which is then used. In a
  // table that line is also a header when it holds no valid code, and column 0 is used. Otherwise
  // column 0 applies and that line is read as data.
  std::optional<std::size_t> column;  // decided by the first line that is not blank
  std::set<Text> seen;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string_view line = Trimmed(lines[index]);
    if (line.empty()) continue;
    const std::vector<Text> fields = WatchFileFields(line, separator);
    if (!column) {
      column = NamedColumn(fields);
      // A header row: it names the code column, or, in a table, holds no code at all.
      if (column || (separator != '\0' && !HoldsACode(fields))) {
        column = column.value_or(0);
        continue;
      }
      column = 0;
    }
    // A row too short for the chosen column counts as a bad line.
    const std::optional<Text> code =
        *column < fields.size() ? NormalWatchCode(fields[*column]) : std::nullopt;
    if (!code) {
      // Only the first bad line is recorded. Its number counts from 1 and includes blank lines,
      // and its text is cut to kBadTextBytes of whole characters.
      if (import.firstBadLine == 0) {
        import.firstBadLine = static_cast<int>(index + 1);
        import.firstBadText = WholeCharacters(line, kBadTextBytes);
      }
      continue;
    }
    // Codes repeated after normalisation are dropped, keeping first-seen order.
    if (seen.insert(*code).second) import.codes.push_back(*code);
  }
  return import;
}

Text WatchFileText(std::span<const Text> codes) {
  Text text;
  // This is only a capacity hint; append grows the text past it when needed.
  text.reserve(codes.size() * 9);
  for (const Text& code : codes) {
    const Text prefixed = PrefixedWatchCode(code);
    // Codes that PrefixedWatchCode turns into empty text are left out, with no blank line.
    if (!prefixed.empty()) text.append(prefixed).append("\n");
  }
  return text;
}

}  // namespace zembrin
