// SPDX-License-Identifier: GPL-3.0-or-later
// The cookies every exchange of the process shares. Each exchange gets the stored cookies,
// its client keeps and sends them by its own rules, and what changed comes back here. The
// store is bounded per host and in total, so that sites setting cookie after cookie cannot
// grow it for as long as the program runs; the cookies set longest ago go first.
#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace zembrin {

inline constexpr std::size_t kCookiesPerHost = 50;
inline constexpr std::size_t kCookiesInTotal = 500;

// Cookies as the client library lists them: one line each, tab-separated fields domain
// (optionally "#HttpOnly_" before it), subdomains flag, path, secure flag, expiry, name, value.
// A cookie is known by its host, path and name.
class CookieStore {
 public:
  explicit CookieStore(std::size_t perHost = kCookiesPerHost,
                       std::size_t inTotal = kCookiesInTotal);

  std::vector<std::string> Lines() const;  // oldest first
  std::size_t Count() const;

  // What one exchange did: it was given `before` and its client ended holding `after`. A line
  // of `after` that is not in `before` is a cookie set or changed, the newest from then on; a
  // cookie of `before` missing from `after` was deleted or expired. Cookies that other
  // exchanges set meanwhile stay. Lines that are not cookies are skipped.
  void Update(const std::vector<std::string>& before, const std::vector<std::string>& after);

 private:
  struct Cookie {
    std::string key;
    std::string host;
    std::string line;
  };
  void Remove(const std::string& key, const std::string* onlyIfLine);
  void Add(Cookie cookie);

  std::size_t perHost_;
  std::size_t inTotal_;
  mutable std::mutex mutex_;
  std::list<Cookie> cookies_;  // oldest first
};

// The process-wide store; never destroyed, so that a worker abandoned at exit never meets a
// released one.
CookieStore& SharedCookies();

// Sets the client library up; call before the first exchange.
void EnsureHttpClient();

}  // namespace zembrin
