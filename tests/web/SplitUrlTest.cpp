// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "web/SplitUrl.h"

namespace zembrin {
namespace {

// Expected parts of one URL. host is in lower case, and hostWithPort adds the port text exactly as
// written after the colon.
struct UrlRow {
  const char* name;
  const char* url;
  const char* host;
  const char* hostWithPort;
  int port;
  const char* path;
};

const UrlRow kUrlRows[] = {
    {"mixed-case host, port and query", "http://Quote.Example.COM:8080/a/N.aspx?Code=600000&M=1",
     "quote.example.com", "quote.example.com:8080", 8080, "/a/N.aspx?Code=600000&M=1"},
    {"ends right after the host", "http://data.example.com", "data.example.com", "data.example.com",
     80, "/"},
    {"no scheme: the host starts at the first byte", "Data.Example.com:81/x/y.html",
     "data.example.com", "data.example.com:81", 81, "/x/y.html"},
    {"one leading blank splits as without it", " http://data.example.com/now/600000.html",
     "data.example.com", "data.example.com", 80, "/now/600000.html"},
    {"text before the scheme is ignored", "see http://h.example/p?q=1", "h.example", "h.example",
     80, "/p?q=1"},
    {"a colon without digits gives port 0", "http://h.example:/p", "h.example", "h.example:", 0,
     "/p"},
    {"the port is the leading number", "http://h.example:8650x/p", "h.example", "h.example:8650x",
     8650, "/p"},
    {"a host that also occurs inside the scheme", "http://h/history/600000/5/1.html", "h", "h", 80,
     "/history/600000/5/1.html"},
    {"a host that also occurs in the text before the scheme", "t http://t:90/a", "t", "t:90", 90,
     "/a"},
    {"path with a second scheme in its query", "http://a.example/r?to=http://b.example/x",
     "a.example", "a.example", 80, "/r?to=http://b.example/x"},
    {"empty URL", "", "", "", 80, "/"},
    {"https without a port", "https://Push2His.Example.com/api/qt?secid=1.600000",
     "push2his.example.com", "push2his.example.com", 443, "/api/qt?secid=1.600000"},
    {"https with a port", "https://h.example:8443/p", "h.example", "h.example:8443", 8443, "/p"},
    {"IPv6 host with a port", "http://[::1]:8650/now/600000.html", "[::1]", "[::1]:8650", 8650,
     "/now/600000.html"},
    {"IPv6 host without a port", "http://[fe80::1]/p", "[fe80::1]", "[fe80::1]", 80, "/p"},
    {"https after http text", "see http-docs https://h.example/p", "h.example", "h.example", 443,
     "/p"},
};

TEST(SplitUrl, SchemeIsHttpsOnlyWhenNamed) {
  EXPECT_EQ(UrlScheme("https://h.example/p"), "https");
  EXPECT_EQ(UrlScheme("http://h.example/r?to=https://b.example/x"), "http");
  EXPECT_EQ(UrlScheme("h.example:81/p"), "http");
}

TEST(SplitUrl, CutsHostPortAndPath) {
  for (const UrlRow& row : kUrlRows) {
    SCOPED_TRACE(row.name);
    // With false the port is left off; with true it is kept as written.
    EXPECT_EQ(UrlHost(row.url, false), row.host);
    EXPECT_EQ(UrlHost(row.url, true), row.hostWithPort);
    EXPECT_EQ(UrlPort(row.url), row.port);
    EXPECT_EQ(UrlPath(row.url), row.path);
  }
}

}  // namespace
}  // namespace zembrin
