// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/CookieStore.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string_view>

namespace zembrin {
namespace {

constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";
constexpr std::size_t kCookieFields = 7;

// Splits on every tab and keeps empty fields. For example, "a\t\tb" gives {"a", "", "b"}, and a
// line without tabs gives itself as one field.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t from = 0;;) {
    const std::size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
    if (tab == std::string_view::npos) return fields;
    from = tab + 1;
  }
}

// key is host, path and name joined by tabs; host is kept separately for the per-host limit.
struct Identity {
  std::string key;
  std::string host;
};

// For example, "#HttpOnly_.Ex.com\tTRUE\t/\tFALSE\t0\tsid\tv" gives host "ex.com" and key
// "ex.com\t/\tsid". The HttpOnly prefix and one leading dot are stripped and the host is
// lower-cased, so variants of one host share a key. Lines with fewer than seven fields or an empty
// domain are not cookies.
std::optional<Identity> IdentityOf(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() < kCookieFields) return std::nullopt;
  std::string_view domain = fields[0];
  if (domain.substr(0, kHttpOnlyPrefix.size()) == kHttpOnlyPrefix) {
    domain.remove_prefix(kHttpOnlyPrefix.size());
  }
  if (!domain.empty() && domain.front() == '.') domain.remove_prefix(1);
  if (domain.empty()) return std::nullopt;
  std::string host(domain);
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string key = host;
  key.append(1, '\t').append(fields[2]).append(1, '\t').append(fields[5]);
  return Identity{std::move(key), std::move(host)};
}

}  // namespace

CookieStore::CookieStore(std::size_t perHost, std::size_t inTotal)
    : perHost_(perHost), inTotal_(inTotal) {}

std::vector<std::string> CookieStore::Lines() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  lines.reserve(cookies_.size());
  for (const Cookie& cookie : cookies_) lines.push_back(cookie.line);
  return lines;
}

std::size_t CookieStore::Count() const {
  const std::lock_guard lock(mutex_);
  return cookies_.size();
}

void CookieStore::Update(const std::vector<std::string>& before,
                         const std::vector<std::string>& after) {
  // Both sets are built before locking, so the parsing does not hold up other exchanges.
  const std::set<std::string> given(before.begin(), before.end());
  std::set<std::string> kept;
  for (const std::string& line : after) {
    if (auto identity = IdentityOf(line)) kept.insert(identity->key);
  }
  const std::lock_guard lock(mutex_);
  for (const std::string& line : before) {
    const auto identity = IdentityOf(line);
    // The line is passed on, so only a stored cookie still exactly as this exchange was given it
    // is removed.
    if (identity && kept.count(identity->key) == 0) Remove(identity->key, &line);
  }
  for (const std::string& line : after) {
    // A line identical to one given is unchanged and is skipped, so it keeps its age instead of
    // becoming the newest.
    if (given.count(line) != 0) continue;
    if (auto identity = IdentityOf(line)) {
      Add(Cookie{std::move(identity->key), std::move(identity->host), line});
    }
  }
}

// onlyIfLine: a cookie deleted by one exchange that another has set anew meanwhile stays.
void CookieStore::Remove(const std::string& key, const std::string* onlyIfLine) {
  cookies_.remove_if([&](const Cookie& cookie) {
    return cookie.key == key && (onlyIfLine == nullptr || cookie.line == *onlyIfLine);
  });
}

void CookieStore::Add(Cookie cookie) {
  // An older cookie with the same key is dropped first, so a changed cookie moves to the newest
  // end instead of appearing twice.
  Remove(cookie.key, nullptr);
  const std::string host = cookie.host;
  cookies_.push_back(std::move(cookie));
  const auto ofHost = [&host](const Cookie& stored) { return stored.host == host; };
  // The count is rechecked after each erase. The oldest cookie of this host goes first, so with a
  // limit of 50 the 51st cookie of a host evicts that host's earliest.
  while (static_cast<std::size_t>(std::count_if(cookies_.begin(), cookies_.end(), ofHost)) >
         perHost_) {
    cookies_.erase(std::find_if(cookies_.begin(), cookies_.end(), ofHost));
  }
  while (cookies_.size() > inTotal_) cookies_.pop_front();
}

CookieStore& SharedCookies() {
  static auto* const store = new CookieStore;
  return *store;
}

// The client library is never cleaned up: workers that were abandoned may still use it while
// the process exits.
void EnsureHttpClient() {
  // A function-local static runs curl_global_init only once, even when several threads call at the
  // same time. The result is not used further.
  static const bool initialised = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
  static_cast<void>(initialised);
}

}  // namespace zembrin
