// SPDX-License-Identifier: GPL-3.0-or-later
// Where the data sites live. Every host defaults to the bundled simulator; each can be moved by
// an environment variable (ZEMBRIN_SITE_A, ZEMBRIN_SITE_B, ZEMBRIN_SITE_C, ZEMBRIN_QUOTE_1,
// ZEMBRIN_QUOTE_2, ZEMBRIN_BLOG, ZEMBRIN_FORUM). Tests build their own record instead.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace zembrin {

// A host setting taken apart: `host`, `host:port`, `[v6]` or `[v6]:port`, with an optional
// "http://" or "https://" in front.
struct HostSetting {
  std::string scheme = "http";  // "http" or "https", in lower case
  std::string host;             // a name, an IPv4 address or an IPv6 address without brackets
  int port = 0;                 // 1-65535; 0 when the value names none (the scheme's own)
  bool operator==(const HostSetting&) const = default;
};

// Nothing for any other value: an empty host, a port that is not 1-65535 or not all digits, a
// path, a user, another scheme, a space. Pure, for every reader of a host variable.
std::optional<HostSetting> ParseHostSetting(std::string_view value);

// One variable whose value was refused, and the default that is used instead.
struct SettingProblem {
  std::string variable;
  std::string value;
  std::string fallback;
  // "ZEMBRIN_SITE_A=host:abc is not a host, host:port or [v6]:port; using 127.0.0.1:8650"
  std::string Line() const;
};

// The value of an environment variable, nothing when it is not set.
using VariableLookup = std::function<std::optional<std::string>(const char* name)>;

struct SiteSettings {
  // host, host:port or [v6]:port, with "http://" or "https://" in front when the scheme matters
  Text siteA = "127.0.0.1:8650";  // flow history, real-time flow, sector board
  Text siteB = "127.0.0.1:8650";  // stock clinic
  Text siteC = "127.0.0.1:8650";  // holder statistics
  Text quote1 = "127.0.0.1:8650";
  Text quote2 = "127.0.0.1:8650";
  Text blog = "127.0.0.1:8650";
  Text forum = "127.0.0.1:8650";

  // Query values of the bulletin blog's post addresses.
  Text blogUin = "1234567890";
  Text accountBlogId = "1192939187";
  Text accountBlogSeed = "0.4862751373276184";
  Text accountTimestamp = "1192946880";
  Text updateBlogId = "1192873467";
  Text updateBlogSeed = "0.7364195847651230";
  Text updateTimestamp = "1192946923";
  Text blogImgdm = "imgcache.blog.example";
  Text blogBdm = "b.blog.example";
  Text forumBoard = "/bbs/board-stock";  // followed by "/msgview-1001700-6.html"

  // The defaults with every host whose variable holds a good value moved there. A set variable
  // with a bad value leaves its site at the default and is listed in `problems`; an empty one
  // counts as not set.
  static SiteSettings FromVariables(const VariableLookup& lookup,
                                    std::vector<SettingProblem>* problems = nullptr);
  static SiteSettings FromEnvironment(std::vector<SettingProblem>* problems = nullptr);

  // The defaults with every host moved to one host:port, where one simulator serves them all.
  static SiteSettings AllAt(const Text& hostPort);

  // The host's own scheme ("http://" when it names none) + host + path
  static Text Url(const Text& host, std::string_view path);
};

}  // namespace zembrin
