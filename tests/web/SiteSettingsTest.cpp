// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "web/SiteSettings.h"

namespace zembrin {
namespace {

// The variables are set only around the one FromEnvironment call and cleared right after it. This
// keeps them from reaching other tests in the same process.
TEST(SiteSettings, EnvironmentMovesOnlyTheHostsItNames) {
  // Default-constructed settings hold the values that unset or refused variables must leave in
  // place.
  const SiteSettings defaults;
  ::setenv("ZEMBRIN_SITE_B", "clinic.example:8081", 1);
  ::setenv("ZEMBRIN_QUOTE_2", "", 1);
  ::setenv("ZEMBRIN_FORUM", "forum.example", 1);
  ::unsetenv("ZEMBRIN_SITE_A");
  // The values are read during this call. Clearing the variables afterwards does not change sites.
  const SiteSettings sites = SiteSettings::FromEnvironment();
  ::unsetenv("ZEMBRIN_SITE_B");
  ::unsetenv("ZEMBRIN_QUOTE_2");
  ::unsetenv("ZEMBRIN_FORUM");
  EXPECT_EQ(sites.siteB, "clinic.example:8081");
  EXPECT_EQ(sites.forum, "forum.example");
  // An empty value keeps the default, as if the variable were unset.
  EXPECT_EQ(sites.quote2, defaults.quote2);
  EXPECT_EQ(sites.siteA, defaults.siteA);
  EXPECT_EQ(sites.blogUin, defaults.blogUin);
}

// parsed is std::nullopt for a value that must be refused as a whole.
struct HostCase {
  const char* name;
  const char* value;
  std::optional<HostSetting> parsed;
};

// A setting with the "http" scheme. In these cases, port 0 stands for a value that names no port.
HostSetting Http(const char* host, int port) {
  return {"http", host, port};
}

// Accepted: an optional http or https scheme in any case, stored in lower case; a name, IPv4
// address or bracketed IPv6 address whose brackets are dropped; and a port from 1 to 65535.
// Refused: port 0, a signed, empty or second port, any other scheme, a path, query or user part,
// blanks, empty labels and a label ending in a dash.
const HostCase kHostCases[] = {
    {"name", "quote.example", Http("quote.example", 0)},
    {"name and port", "quote.example:8081", Http("quote.example", 8081)},
    {"address and port", "127.0.0.1:8650", Http("127.0.0.1", 8650)},
    {"http in front", "http://127.0.0.1:8650", Http("127.0.0.1", 8650)},
    {"https in front", "https://data.example:8443", HostSetting{"https", "data.example", 8443}},
    {"scheme in capitals", "HTTPS://data.example", HostSetting{"https", "data.example", 0}},
    {"v6 with port", "[::1]:8650", Http("::1", 8650)},
    {"v6 alone", "[fe80::1]", Http("fe80::1", 0)},
    {"v6 over https", "https://[2001:db8::7]:443", HostSetting{"https", "2001:db8::7", 443}},
    {"lowest port", "h:1", Http("h", 1)},
    {"highest port", "h:65535", Http("h", 65535)},
    {"underscore in a name", "sim_a.local:80", Http("sim_a.local", 80)},
    {"port not a number", "host:abc", std::nullopt},
    {"port too large", "host:99999", std::nullopt},
    {"port just above", "host:65536", std::nullopt},
    {"port zero", "host:0", std::nullopt},
    {"signed port", "host:+80", std::nullopt},
    {"empty port", "host:", std::nullopt},
    {"port alone", ":8650", std::nullopt},
    {"scheme alone", "http://", std::nullopt},
    {"other scheme", "ftp://host:21", std::nullopt},
    {"file scheme", "file:///etc/passwd", std::nullopt},
    {"path after host", "http://host:80/x", std::nullopt},
    {"user in front", "user@host:80", std::nullopt},
    {"space inside", "host name:80", std::nullopt},
    {"two ports", "host:80:81", std::nullopt},
    {"bare v6", "::1:8650", std::nullopt},
    {"v6 without close", "[::1:8650", std::nullopt},
    {"v6 junk after", "[::1]x8650", std::nullopt},
    {"v6 not hex", "[::g]:80", std::nullopt},
    {"empty label", "a..b:80", std::nullopt},
    {"dash at label end", "a-.b", std::nullopt},
    {"query in host", "host?x=1", std::nullopt},
};

TEST(SiteSettings, HostValuesAreReadOrRefusedWhole) {
  for (const HostCase& row : kHostCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ParseHostSetting(row.value), row.parsed);
  }
}

// FromVariables reads each name through the callback and appends one SettingProblem for each
// refused value.
TEST(SiteSettings, BadValueKeepsTheDefaultAndIsNamed) {
  const std::map<std::string, std::string> variables = {
      {"ZEMBRIN_SITE_A", "http://10.0.0.5:8650"},
      {"ZEMBRIN_SITE_C", "host:abc"},
      {"ZEMBRIN_QUOTE_1", "[::1]:8650"},
      {"ZEMBRIN_BLOG", "blog.example:99999"},
      {"ZEMBRIN_FORUM", "HTTPS://forum.example:81"},
  };
  std::vector<SettingProblem> problems;
  const SiteSettings defaults;
  const SiteSettings sites = SiteSettings::FromVariables(
      [&](const char* name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        return it == variables.end() ? std::nullopt : std::optional(it->second);
      },
      &problems);
  // An accepted value is stored as the text given, scheme and brackets included. Only the scheme's
  // letter case changes, as with forum below.
  EXPECT_EQ(sites.siteA, "http://10.0.0.5:8650");
  EXPECT_EQ(sites.siteC, defaults.siteC);
  EXPECT_EQ(sites.quote1, "[::1]:8650");
  EXPECT_EQ(sites.blog, defaults.blog);
  EXPECT_EQ(sites.forum, "https://forum.example:81");  // the scheme kept in lower case
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].Line(),
            "ZEMBRIN_SITE_C=host:abc is not a host, host:port or [v6]:port; using "
            "127.0.0.1:8650");
  EXPECT_EQ(problems[1].variable, "ZEMBRIN_BLOG");
  EXPECT_EQ(problems[1].value, "blog.example:99999");
}

// Url puts the path after the setting. It uses http when no scheme is given, lowers a given scheme
// and keeps IPv6 brackets.
TEST(SiteSettings, UrlKeepsTheSchemeOfTheSetting) {
  const struct {
    const char* name;
    const char* host;
    const char* url;
  } rows[] = {
      {"no scheme", "127.0.0.1:8650", "http://127.0.0.1:8650/now/600000.html"},
      {"http", "http://127.0.0.1:8650", "http://127.0.0.1:8650/now/600000.html"},
      {"https", "https://data.example", "https://data.example/now/600000.html"},
      {"v6", "[::1]:8650", "http://[::1]:8650/now/600000.html"},
      {"scheme in capitals", "HTTP://h:1", "http://h:1/now/600000.html"},
      {"scheme in mixed case", "Https://host", "https://host/now/600000.html"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SiteSettings::Url(row.host, "/now/600000.html"), row.url);
  }
}

}  // namespace
}  // namespace zembrin
