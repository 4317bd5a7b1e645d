// SPDX-License-Identifier: GPL-3.0-or-later
// Cookies a user gives for the live services, some of which answer only a logged-in browser's
// cookie: one line per host, `HOST VALUE`, where VALUE is sent as the Cookie header to HOST
// alone, and a HOST of `*` stands for every live host without a line of its own. Blank lines
// and lines starting with '#' are notes. A value is secret: nothing here logs, shows or keeps it
// anywhere else. No Qt, no files: the text in, the cookies out.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>

#include "text/Text.h"

namespace zembrin::live {

// A cookie file larger than this is no list of a few hosts' cookies; it is not read.
inline constexpr std::size_t kMaxCookieFileBytes = 64 * 1024;
// A browser keeps a cookie header under 8 KB for one host.
inline constexpr std::size_t kMaxCookieValueBytes = 8 * 1024;
inline constexpr std::size_t kMaxCookieHosts = 100;

class LiveCookies {
 public:
  // The value for `host` (a host name, any letter case, without port): its own line's, else the
  // `*` line's, else nothing.
  std::optional<Text> For(std::string_view host) const;
  bool Empty() const { return byHost_.empty() && !anyHost_; }
  std::size_t Hosts() const { return byHost_.size() + (anyHost_ ? 1 : 0); }

  // Whether `host` ("*" included) has a line of its own.
  bool Knows(std::string_view host) const;
  void Set(std::string_view host, Text value);

 private:
  std::map<Text, Text, std::less<>> byHost_;  // host names in lower case
  std::optional<Text> anyHost_;
};

struct CookieParse {
  LiveCookies cookies;
  // Lines that are neither notes nor `HOST VALUE` with a host name and a value of visible
  // ASCII characters and spaces (no line break or other control character can reach a
  // header); they are left out, and only their count is told, never their text.
  int refusedLines = 0;
};

// The file's text as it is; a later line for the same host replaces an earlier one. Text past
// kMaxCookieFileBytes is not read.
CookieParse ParseCookies(std::string_view text);

}  // namespace zembrin::live
