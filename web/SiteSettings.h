// Where the data sites live. Every host defaults to the bundled simulator; each can be moved by
// an environment variable (ZEMBRIN_SITE_A, ZEMBRIN_SITE_B, ZEMBRIN_SITE_C, ZEMBRIN_QUOTE_1,
// ZEMBRIN_QUOTE_2, ZEMBRIN_BLOG, ZEMBRIN_FORUM). Tests build their own record instead.
#pragma once

#include "text/Text.h"

namespace zembrin {

struct SiteSettings {
  // host or host:port, without a scheme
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

  // The defaults with every host that has its environment variable set moved there.
  static SiteSettings FromEnvironment();

  // The defaults with every host moved to one host:port, where one simulator serves them all.
  static SiteSettings AllAt(const Text& hostPort);

  // "http://" + host + path
  static Text Url(const Text& host, std::string_view path);
};

}  // namespace zembrin
