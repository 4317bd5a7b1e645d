// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/PatternFuzz.h"

#include "fuzz/FuzzCheck.h"
#include "text/Pattern.h"

namespace zembrin::fuzz {

namespace {

// True when the span starts within from..to and ends no later than to; a negative offset or length
// is never inside. Example: offset 4, length 3, from 2, to 8 passes, since 3 <= 8 - 4.
bool Inside(const PatternMatch::Span& span, std::size_t from, std::size_t to) {
  if (span.offset < 0 || span.length < 0) return false;
  const auto offset = static_cast<std::size_t>(span.offset);
  return offset >= from && offset <= to && static_cast<std::size_t>(span.length) <= to - offset;
}

}  // namespace

// Matches lie inside the subject, in order, without overlap; group 1 lies inside its match and
// reads back as those bytes.
int FuzzPattern(std::string_view patternText, const std::uint8_t* data, std::size_t size) {
  // Compiled once per process from the first call's text; later calls reuse it even if they pass
  // another pattern.
  static const Pattern pattern = [patternText] {
    Pattern compiled;
    CompilePattern(compiled, patternText, false);
    return compiled;
  }();
  Check(pattern.IsCompiled(), "the pattern compiles");
  const std::string_view subject(reinterpret_cast<const char*>(data), size);
  std::size_t previousEnd = 0;
  // previousEnd starts at 0 and moves to each match's end, so every match must begin at or after
  // where the last one ended.
  for (const PatternMatch& match : FindAllMatches(pattern, subject)) {
    Check(Inside(match.whole, previousEnd, subject.size()), "match after the previous one");
    const auto start = static_cast<std::size_t>(match.whole.offset);
    const auto end = start + static_cast<std::size_t>(match.whole.length);
    Check(match.groups.size() == 1, "one capture group");
    const PatternMatch::Span& group = match.groups[0];
    // A group with a negative offset is skipped as not taking part; otherwise it must lie within
    // its match, and GroupText must return exactly those subject bytes.
    Check(group.offset < 0 || Inside(group, start, end), "group inside its match");
    const Text text = GroupText(match, subject, 1);
    if (group.offset >= 0) {
      Check(text == subject.substr(static_cast<std::size_t>(group.offset),
                                   static_cast<std::size_t>(group.length)),
            "group text");
    }
    previousEnd = end;
  }
  return 0;
}

}  // namespace zembrin::fuzz
