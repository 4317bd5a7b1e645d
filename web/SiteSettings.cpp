// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/SiteSettings.h"

#include <algorithm>
#include <cstdlib>

namespace zembrin {
namespace {

// Checks the values that move each data site and builds site addresses from them. FromVariables
// goes through the seven variable names in order and pairs each one with a host field by index
// through HostOf. A value that ParseHostSetting accepts is stored with its scheme lowered; a
// refused one keeps the default, which is reported as the fallback. Parsing first strips an
// optional scheme with TakeScheme, then takes either the bracketed IPv6 path or the plain host
// path.
constexpr std::size_t kMaxHostBytes = 253;  // the longest name DNS can carry

// Lowers only the first prefix-length bytes of text, so prefix must itself be lower case.
bool StartsWithAnyCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && LowerAscii(text.substr(0, prefix.size())) == prefix;
}

// "http://" or "https://" taken off the front; a value without one is http.
std::string_view TakeScheme(std::string_view value, std::string& scheme) {
  for (const std::string_view name : {std::string_view("http"), std::string_view("https")}) {
    const std::string prefix = std::string(name) + "://";
    if (StartsWithAnyCase(value, prefix)) {
      scheme = name;
      return value.substr(prefix.size());
    }
  }
  scheme = "http";
  return value;
}

// The same value with its scheme, if any, in lower case: "Https://h:1" is "https://h:1", and the
// addresses built from it name the scheme as every URL reader here expects it.
Text WithLowerScheme(std::string_view value) {
  const std::size_t end = value.find("://");
  if (end == std::string_view::npos) return Text(value);
  return JoinTexts(LowerAscii(value.substr(0, end)), value.substr(end));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsNameByte(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<int> ParsePort(std::string_view text) {
  // At most five digits keeps the sum below 100000, so the int cannot overflow before the range
  // check; "0" and "65536" then fail that check.
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), IsDigit)) {
    return std::nullopt;
  }
  int port = 0;
  for (const char c : text) port = port * 10 + (c - '0');
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

// Labels of letters, digits, '-' and '_' between single dots; an IPv4 address is one of these.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > kMaxHostBytes) return false;
  std::size_t labelStart = 0;
  // Runs one step past the end so the last label is checked like one ended by a dot: "a..b" fails
  // on its empty middle label and "a." on its empty last one.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i < host.size() && host[i] != '.') {
      if (!IsNameByte(host[i])) return false;
      continue;
    }
    const std::string_view label = host.substr(labelStart, i - labelStart);
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    labelStart = i + 1;
  }
  return true;
}

// Hex groups, colons and (for an embedded IPv4 tail) dots, with at least two colons.
bool IsIpv6Address(std::string_view host) {
  // Only the shape is checked: the allowed bytes and at least two colons, as in "::1".
  if (host.size() < 2 || host.size() > 45) return false;
  if (!std::all_of(host.begin(), host.end(),
                   [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; })) {
    return false;
  }
  return std::count(host.begin(), host.end(), ':') >= 2;
}

std::optional<int> PortAfterHost(std::string_view rest) {
  // No text after the host means no port, given as 0; anything else must be ':' followed by a
  // valid port.
  if (rest.empty()) return 0;
  if (rest.front() != ':') return std::nullopt;
  return ParsePort(rest.substr(1));
}

std::optional<HostSetting> ParseBracketed(std::string scheme, std::string_view value) {
  const std::size_t close = value.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // value begins with '[', so the host is what lies between it and the first ']': "[::1]:8080"
  // gives host "::1" and port 8080.
  const std::string_view host = value.substr(1, close - 1);
  const std::optional<int> port = PortAfterHost(value.substr(close + 1));
  if (!IsIpv6Address(host) || !port) return std::nullopt;
  return HostSetting{std::move(scheme), std::string(host), *port};
}

const char* const kHostVariables[] = {"ZEMBRIN_SITE_A",  "ZEMBRIN_SITE_B",  "ZEMBRIN_SITE_C",
                                      "ZEMBRIN_QUOTE_1", "ZEMBRIN_QUOTE_2", "ZEMBRIN_BLOG",
                                      "ZEMBRIN_FORUM"};

// This order must match kHostVariables, because FromVariables pairs the two by index.
Text* HostOf(SiteSettings& sites, std::size_t index) {
  Text* const hosts[] = {&sites.siteA,  &sites.siteB, &sites.siteC, &sites.quote1,
                         &sites.quote2, &sites.blog,  &sites.forum};
  return hosts[index];
}

}  // namespace

std::optional<HostSetting> ParseHostSetting(std::string_view value) {
  std::string scheme;
  const std::string_view rest = TakeScheme(value, scheme);
  // A leading '[' commits to the IPv6 form; otherwise the first ':' splits host from port, so an
  // unbracketed "::1" leaves an empty host and fails.
  if (!rest.empty() && rest.front() == '[') return ParseBracketed(std::move(scheme), rest);
  const std::size_t colon = rest.find(':');
  const std::string_view host = rest.substr(0, colon);
  const std::optional<int> port =
      colon == std::string_view::npos ? std::optional<int>(0) : ParsePort(rest.substr(colon + 1));
  if (!IsHostName(host) || !port) return std::nullopt;
  return HostSetting{std::move(scheme), std::string(host), *port};
}

std::string SettingProblem::Line() const {
  return variable + "=" + value + " is not a host, host:port or [v6]:port; using " + fallback;
}

SiteSettings SiteSettings::FromVariables(const VariableLookup& lookup,
                                         std::vector<SettingProblem>* problems) {
  SiteSettings sites;
  for (std::size_t i = 0; i < std::size(kHostVariables); ++i) {
    // A missing lookup counts as no variable set.
    const std::optional<std::string> value = lookup ? lookup(kHostVariables[i]) : std::nullopt;
    if (!value || value->empty()) continue;
    Text& host = *HostOf(sites, i);
    if (ParseHostSetting(*value)) {
      // The value is stored as written apart from its scheme, not rebuilt from the parsed parts.
      host = WithLowerScheme(*value);
    } else if (problems != nullptr) {
      // host still holds the default here, and that default is reported as the fallback.
      problems->push_back({kHostVariables[i], *value, host});
    }
  }
  return sites;
}

SiteSettings SiteSettings::FromEnvironment(std::vector<SettingProblem>* problems) {
  return FromVariables(
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      problems);
}

SiteSettings SiteSettings::AllAt(const Text& hostPort) {
  SiteSettings sites;
  for (std::size_t i = 0; i < std::size(kHostVariables); ++i) *HostOf(sites, i) = hostPort;
  return sites;
}

Text SiteSettings::Url(const Text& host, std::string_view path) {
  if (StartsWithAnyCase(host, "http://") || StartsWithAnyCase(host, "https://")) {
    return JoinTexts(WithLowerScheme(host), path);
  }
  return JoinTexts("http://", host, path);
}

}  // namespace zembrin
