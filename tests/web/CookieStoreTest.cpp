// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/web/Exchange.h"
#include "tests/web/TestServers.h"
#include "web/CookieStore.h"

namespace zembrin {
namespace {

using test::SiteServer;

std::string Line(const std::string& host, const std::string& name, const std::string& value = "v",
                 const std::string& path = "/") {
  return host + "\tFALSE\t" + path + "\tFALSE\t0\t" + name + "\t" + value;
}

using Lines = std::vector<std::string>;

// Domain, path and name: what a client replaces when a site sets a cookie again.
std::string KeyOf(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  fields.resize(7);
  return fields[0] + "|" + fields[2] + "|" + fields[5];
}

// What a client given `held` holds after its site has set `set`.
Lines ClientAfter(const Lines& held, const Lines& set) {
  Lines after;
  for (const std::string& line : held) {
    bool replaced = false;
    for (const std::string& newer : set) replaced |= KeyOf(newer) == KeyOf(line);
    if (!replaced) after.push_back(line);
  }
  after.insert(after.end(), set.begin(), set.end());
  return after;
}

struct UpdateRow {
  const char* name;
  std::vector<Lines> exchanges;  // each sets these lines, given what the store held before it
  Lines held;                    // oldest first
};

// A store of at most 2 cookies a host and 3 in all.
TEST(CookieStore, KeepsItsBoundsDroppingTheOldestFirst) {
  const UpdateRow rows[] = {
      {"under the bounds", {{Line("a", "1"), Line("b", "1")}}, {Line("a", "1"), Line("b", "1")}},
      {"a third cookie of one host drops its oldest",
       {{Line("a", "1")}, {Line("a", "2")}, {Line("a", "3")}},
       {Line("a", "2"), Line("a", "3")}},
      {"a fourth cookie drops the oldest of any host",
       {{Line("a", "1")}, {Line("b", "1")}, {Line("c", "1")}, {Line("d", "1")}},
       {Line("b", "1"), Line("c", "1"), Line("d", "1")}},
      {"a cookie set again becomes the newest",
       {{Line("a", "1")},
        {Line("b", "1")},
        {Line("a", "1", "w")},
        {Line("c", "1")},
        {Line("d", "1")}},
       {Line("a", "1", "w"), Line("c", "1"), Line("d", "1")}},
      {"the same name on another path is another cookie",
       {{Line("a", "1")}, {Line("a", "1", "v", "/x")}},
       {Line("a", "1"), Line("a", "1", "v", "/x")}},
      {"host names ignore case, a leading dot and the HttpOnly mark",
       {{Line("A.example", "1")}, {Line(".a.example", "2")}, {Line("#HttpOnly_a.example", "3")}},
       {Line(".a.example", "2"), Line("#HttpOnly_a.example", "3")}},
      {"lines that are no cookies are skipped",
       {{"", "a\tFALSE", "\tFALSE\t/\tFALSE\t0\tn\tv", Line("a", "1")}},
       {Line("a", "1")}},
  };
  for (const UpdateRow& row : rows) {
    SCOPED_TRACE(row.name);
    CookieStore store(2, 3);
    for (const Lines& set : row.exchanges) {
      const Lines given = store.Lines();
      store.Update(given, ClientAfter(given, set));
    }
    EXPECT_EQ(store.Lines(), row.held);
    EXPECT_EQ(store.Count(), row.held.size());
  }
}

TEST(CookieStore, AnExchangeRemovesOnlyWhatItWasGivenAndNoLongerHolds) {
  CookieStore store;
  store.Update({}, {Line("a", "1"), Line("a", "2")});
  const Lines given = store.Lines();
  // Meanwhile another exchange changes cookie 2.
  store.Update(given, {Line("a", "1"), Line("a", "2", "new")});
  // The first exchange ends: its site deleted both cookies.
  store.Update(given, {});
  EXPECT_EQ(store.Lines(), Lines{Line("a", "2", "new")});
}

// One cookie per answer, so that the order in which they were set is known.
TEST(CookieStore, ASiteThatSetsCookieAfterCookieKeepsOnlyItsNewest) {
  SiteServer site;
  const int setCount = static_cast<int>(kCookiesPerHost) + 10;
  for (int cookie = 0; cookie < setCount; ++cookie) {
    ASSERT_EQ(test::Exchange({site.Url("/cookie/many/one?name=c" + std::to_string(cookie))}).body,
              "cookie set");
  }
  const std::string sent = "; " + test::Exchange({site.Url("/cookie/many/echo")}).body + ";";
  for (int cookie = 0; cookie < setCount; ++cookie) {
    SCOPED_TRACE(cookie);
    const bool kept = sent.find("; c" + std::to_string(cookie) + "=v;") != std::string::npos;
    EXPECT_EQ(kept, cookie >= setCount - static_cast<int>(kCookiesPerHost));
  }
  EXPECT_LE(SharedCookies().Count(), kCookiesInTotal);
}

}  // namespace
}  // namespace zembrin
