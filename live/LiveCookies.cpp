// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/LiveCookies.h"

namespace zembrin::live {
namespace {

// Spaces and tabs, the only blanks trimmed around a line and its value and the only separators
// between host and value.
constexpr std::string_view kBlanks = " \t";

// Accepts 1 to 253 bytes of letters, digits, '.', '-', '_', ':' and brackets; the labels' shape is
// not checked, so "a..b" passes.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  for (const char c : host) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c == ':' ||
                         c == '[' || c == ']';
    if (!allowed) return false;
  }
  return true;
}

// What a header may carry: visible ASCII and spaces, never a line break.
bool IsHeaderValue(std::string_view value) {
  // An empty value fails here, so a line holding only a host is refused. Tab is the only control
  // byte let through; CR, LF and every byte from 0x7F up, UTF-8 included, fail.
  if (value.empty() || value.size() > kMaxCookieValueBytes) return false;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte >= 0x7F) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

// The host is lower-cased before the lookup, so "Example.COM" finds a line written as
// "example.com". Without its own line the `*` value comes back, which may itself be nullopt.
std::optional<Text> LiveCookies::For(std::string_view host) const {
  if (const auto found = byHost_.find(LowerAscii(host)); found != byHost_.end()) {
    return found->second;
  }
  return anyHost_;
}

bool LiveCookies::Knows(std::string_view host) const {
  return host == "*" ? anyHost_.has_value() : byHost_.contains(LowerAscii(host));
}

void LiveCookies::Set(std::string_view host, Text value) {
  if (host == "*") {
    anyHost_ = std::move(value);
    return;
  }
  byHost_[LowerAscii(host)] = std::move(value);
}

CookieParse ParseCookies(std::string_view text) {
  CookieParse parse;
  // A cut here may end the text mid-line; that partial last line is parsed like any other.
  if (text.size() > kMaxCookieFileBytes) text = text.substr(0, kMaxCookieFileBytes);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    // The host runs to the first blank and the trimmed rest is the value: "Example.com  a=1; b=2"
    // stores "a=1; b=2" under "example.com".
    const std::size_t gap = line.find_first_of(kBlanks);
    const std::string_view host = line.substr(0, gap);
    const std::string_view value =
        gap == std::string_view::npos ? std::string_view() : Trimmed(line.substr(gap));
    // The host cap only stops new hosts: a known host, or a repeated `*`, may still be replaced
    // when the limit is reached.
    const bool known = parse.cookies.Knows(host);
    if ((host != "*" && !IsHostName(host)) || !IsHeaderValue(value) ||
        (!known && parse.cookies.Hosts() >= kMaxCookieHosts)) {
      ++parse.refusedLines;
      continue;
    }
    parse.cookies.Set(host, Text(value));
  }
  return parse;
}

}  // namespace zembrin::live
