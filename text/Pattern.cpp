// SPDX-License-Identifier: GPL-3.0-or-later
// Regular expressions over GBK pages through PCRE2's 8-bit library in byte mode (no UTF): every
// pattern character is ASCII and no pattern byte can occur inside a double-byte character.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "text/Pattern.h"

#include <pcre2.h>

#include <algorithm>
#include <cstdint>

namespace zembrin {

namespace {

// `.` matches line breaks too: pages are cut row by row with patterns like
// `<td>(.*?)</td>`, and real and simulated pages break long rows across lines; without this a
// row holding a line break would simply be missing from the results.
constexpr std::uint32_t kDotMatchesAll = PCRE2_DOTALL;

// PCRE2 10.42 keeps the interpreter's backtracking frames on the heap, so a 5 MB page cannot
// overflow the stack; the heap limit caps that memory. Patterns are also compiled to machine code
// where the platform allows: the interpreter's match limit counts per start position, so a page
// full of opening markers without a closing one (each lazy scan running to the end) costs it
// quadratic time, while the compiled matcher gives up on such a page at once.
constexpr std::uint32_t kMatchLimit = 50'000'000;
constexpr std::uint32_t kHeapLimitKib = 64 * 1024;

void FreeCode(pcre2_code* code) {
  pcre2_code_free(code);
}
void FreeContext(pcre2_match_context* context) {
  pcre2_match_context_free(context);
}
void FreeMatchData(pcre2_match_data* data) {
  pcre2_match_data_free(data);
}

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};

using CodePtr = std::unique_ptr<pcre2_code, Deleter<pcre2_code, FreeCode>>;
using ContextPtr = std::unique_ptr<pcre2_match_context, Deleter<pcre2_match_context, FreeContext>>;
using MatchDataPtr = std::unique_ptr<pcre2_match_data, Deleter<pcre2_match_data, FreeMatchData>>;

PatternMatch::Span SpanOf(PCRE2_SIZE start, PCRE2_SIZE end) {
  if (start == PCRE2_UNSET || end < start) return {};
  return {static_cast<int>(start), static_cast<int>(end - start)};
}

// Groups past the last one that took part are unset too, so every group of the pattern is read.
PatternMatch ToPatternMatch(pcre2_match_data* data, int groupCount) {
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  const auto pairs = std::min<std::uint32_t>(pcre2_get_ovector_count(data),
                                             static_cast<std::uint32_t>(groupCount) + 1);
  PatternMatch match;
  match.whole = SpanOf(ovector[0], ovector[1]);
  for (std::uint32_t i = 1; i < pairs; ++i) {
    const std::size_t at = 2 * std::size_t{i};
    match.groups.push_back(SpanOf(ovector[at], ovector[at + 1]));
  }
  return match;
}

}  // namespace

struct Pattern::Compiled {
  CodePtr code;
  ContextPtr context;
  int groupCount = 0;
};

Pattern::Pattern() = default;
Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

bool Pattern::IsCompiled() const {
  return compiled_ != nullptr;
}

// The flag makes ASCII letters match either case; every caller matches exact case. (A caseless
// pattern that starts with a letter also costs the interpreter a scan to the end of the page
// for each match, looking for the other case of that letter.)
bool CompilePattern(Pattern& pattern, std::string_view patternText, bool flag) {
  pattern.compiled_.reset();
  const std::uint32_t options = kDotMatchesAll | (flag ? PCRE2_CASELESS : 0U);
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(patternText.data()), patternText.size(),
                             options, &error, &errorOffset, nullptr));
  ContextPtr context(pcre2_match_context_create(nullptr));
  if (!code || !context) return false;
  // Without machine code (an unsupported platform, or memory that may not be executable) the
  // interpreter runs the same pattern with the same results.
  pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
  pcre2_set_match_limit(context.get(), kMatchLimit);
  pcre2_set_heap_limit(context.get(), kHeapLimitKib);
  std::uint32_t captures = 0;
  pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);

  auto compiled = std::make_unique<Pattern::Compiled>();
  compiled->code = std::move(code);
  compiled->context = std::move(context);
  compiled->groupCount = static_cast<int>(captures);
  pattern.compiled_ = std::move(compiled);
  return true;
}

namespace {

int MatchFrom(const pcre2_code* code, pcre2_match_context* context, std::string_view subject,
              PCRE2_SIZE from, pcre2_match_data* data) {
  const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.data());
  const int result = pcre2_match(code, bytes, subject.size(), from, 0, data, context);
  if (result != PCRE2_ERROR_JIT_STACKLIMIT) return result;
  // The compiled matcher ran out of its small stack; the interpreter keeps its frames on the heap.
  return pcre2_match(code, bytes, subject.size(), from, PCRE2_NO_JIT, data, context);
}

}  // namespace

// Subjects beyond 2 GB are not searched: match offsets are ints.
MatchArray FindAllMatches(const Pattern& pattern, std::string_view subject) {
  MatchArray matches;
  if (!pattern.IsCompiled() || subject.size() > static_cast<std::size_t>(INT32_MAX)) {
    return matches;
  }
  const Pattern::Compiled& compiled = *pattern.compiled_;
  MatchDataPtr data(pcre2_match_data_create_from_pattern(compiled.code.get(), nullptr));
  if (!data) return matches;
  PCRE2_SIZE from = 0;
  while (from <= subject.size()) {
    const int result =
        MatchFrom(compiled.code.get(), compiled.context.get(), subject, from, data.get());
    if (result <= 0) break;  // no more matches, or a limit ended the search
    matches.push_back(ToPatternMatch(data.get(), compiled.groupCount));
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    // An empty match would be found again at the same place: step over one byte.
    from = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
  }
  return matches;
}

Text GroupText(const PatternMatch& match, std::string_view subject, int group) {
  if (group < 1 || static_cast<std::size_t>(group) > match.groups.size()) return {};
  const PatternMatch::Span& span = match.groups[static_cast<std::size_t>(group) - 1];
  if (span.offset < 0 || span.length < 0) return {};
  const auto offset = static_cast<std::size_t>(span.offset);
  const auto length = static_cast<std::size_t>(span.length);
  if (offset > subject.size() || length > subject.size() - offset) return {};
  return Text(subject.substr(offset, length));
}

}  // namespace zembrin
