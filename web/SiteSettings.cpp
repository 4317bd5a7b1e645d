#include "web/SiteSettings.h"

#include <cstdlib>

namespace zembrin {
namespace {

void MoveHost(Text& host, const char* variable) {
  const char* value = std::getenv(variable);
  if (value != nullptr && *value != '\0') host = value;
}

}  // namespace

SiteSettings SiteSettings::FromEnvironment() {
  SiteSettings sites;
  MoveHost(sites.siteA, "ZEMBRIN_SITE_A");
  MoveHost(sites.siteB, "ZEMBRIN_SITE_B");
  MoveHost(sites.siteC, "ZEMBRIN_SITE_C");
  MoveHost(sites.quote1, "ZEMBRIN_QUOTE_1");
  MoveHost(sites.quote2, "ZEMBRIN_QUOTE_2");
  MoveHost(sites.blog, "ZEMBRIN_BLOG");
  MoveHost(sites.forum, "ZEMBRIN_FORUM");
  return sites;
}

SiteSettings SiteSettings::AllAt(const Text& hostPort) {
  SiteSettings sites;
  for (Text* host : {&sites.siteA, &sites.siteB, &sites.siteC, &sites.quote1, &sites.quote2,
                     &sites.blog, &sites.forum}) {
    *host = hostPort;
  }
  return sites;
}

Text SiteSettings::Url(const Text& host, std::string_view path) {
  return JoinTexts("http://", host, path);
}

}  // namespace zembrin
