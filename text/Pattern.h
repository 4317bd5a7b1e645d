// SPDX-License-Identifier: GPL-3.0-or-later
// Regular expressions over GBK texts, matched byte by byte (PCRE2, 8-bit, no UTF).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace zembrin {

// Where one match and its capture groups lie in the subject it was found in.
struct PatternMatch {
  struct Span {
    int offset = -1;  // 0-based byte offset; -1 when the group took no part in the match
    int length = 0;
  };
  Span whole;
  std::vector<Span> groups;  // groups[0] is capture group 1
};

using MatchArray = std::vector<PatternMatch>;

class Pattern {
 public:
  Pattern();
  ~Pattern();
  Pattern(Pattern&&) noexcept;
  Pattern& operator=(Pattern&&) noexcept;
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  bool IsCompiled() const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
  friend bool CompilePattern(Pattern&, std::string_view, bool);
  friend MatchArray FindAllMatches(const Pattern&, std::string_view);
};

// Every caller passes flag false. Returns false (and leaves the pattern unusable, so that every
// search finds nothing) when the pattern text does not compile.
bool CompilePattern(Pattern& pattern, std::string_view patternText, bool flag = false);

// All non-overlapping matches in order of position; empty when there is none.
MatchArray FindAllMatches(const Pattern& pattern, std::string_view subject);

// The text of capture group `group` (from 1); empty when the group did not take part.
Text GroupText(const PatternMatch& match, std::string_view subject, int group);

}  // namespace zembrin
