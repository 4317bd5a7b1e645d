#include <gtest/gtest.h>

#include <cstdlib>

#include "web/SiteSettings.h"

namespace zembrin {
namespace {

TEST(SiteSettings, EnvironmentMovesOnlyTheHostsItNames) {
  const SiteSettings defaults;
  ::setenv("ZEMBRIN_SITE_B", "clinic.example:8081", 1);
  ::setenv("ZEMBRIN_QUOTE_2", "", 1);
  ::setenv("ZEMBRIN_FORUM", "forum.example", 1);
  ::unsetenv("ZEMBRIN_SITE_A");
  const SiteSettings sites = SiteSettings::FromEnvironment();
  ::unsetenv("ZEMBRIN_SITE_B");
  ::unsetenv("ZEMBRIN_QUOTE_2");
  ::unsetenv("ZEMBRIN_FORUM");
  EXPECT_EQ(sites.siteB, "clinic.example:8081");
  EXPECT_EQ(sites.forum, "forum.example");
  EXPECT_EQ(sites.quote2, defaults.quote2);
  EXPECT_EQ(sites.siteA, defaults.siteA);
  EXPECT_EQ(sites.blogUin, defaults.blogUin);
}

TEST(SiteSettings, UrlJoinsSchemeHostAndPath) {
  EXPECT_EQ(SiteSettings::Url("127.0.0.1:8650", "/now/600000.html"),
            "http://127.0.0.1:8650/now/600000.html");
}

}  // namespace
}  // namespace zembrin
