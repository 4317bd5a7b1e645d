// SPDX-License-Identifier: GPL-3.0-or-later
// The code-list files the watchlist imports and exports. A file is read whatever it was saved
// as: UTF-8 with or without a byte-order mark, UTF-16 (either order) with one, or GBK; lines
// end in LF, CR LF or CR alone. A line is a code ("600519", "sh600519"), or a CSV or
// tab-separated record, of which the code column counts: the one a header row names (the
// program's own grid export has a name column before it), else the first.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace zembrin {

// An import file past this is no code list; it is refused before it costs memory.
inline constexpr std::size_t kMaxWatchFileBytes = 256 * 1024;
// The first bad line is shown cut to at most this many bytes, at a character's end.
inline constexpr std::size_t kBadTextBytes = 24;

// A file's bytes as GBK text, the byte-order mark dropped. Bytes that are no valid UTF-8 are
// taken for GBK; characters GBK lacks become '?'.
Text DecodeWatchFile(std::string_view bytes);

// Records of a CSV or tab-separated line; one field for a line with neither. Quoted fields
// lose their quotes ("a,""b""" -> a,"b").
std::vector<Text> WatchFileFields(std::string_view line, char separator);

// At most `maxBytes` of GBK `text`, never half a character.
Text WholeCharacters(std::string_view text, std::size_t maxBytes);

struct WatchImport {
  std::vector<Text> codes;  // the good lines, in file order, each once
  int firstBadLine = 0;     // 1-based; 0 when every line was good or blank
  Text firstBadText;        // that line (GBK), cut to kBadTextBytes at a character's end
};
// Blank lines are skipped, and a header row; a line whose code column holds a code and nothing
// else is good.
WatchImport ReadWatchFile(std::string_view bytes);
// One code a line, each with its exchange prefix, as other clients read them.
Text WatchFileText(std::span<const Text> codes);

}  // namespace zembrin
