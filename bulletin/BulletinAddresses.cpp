// SPDX-License-Identifier: GPL-3.0-or-later
#include "bulletin/BulletinAddresses.h"

namespace zembrin {
namespace {

// Joined to the blog site by SiteSettings::Url below, ahead of the query that PostUrl builds.
constexpr std::string_view kPostPath = "/cgi-bin/blognew/blog_output_data";
constexpr std::string_view kForumThread = "/msgview-1001700-6.html";

// The query keys must stay in this order: the blog service answers only the exact form.
Text PostUrl(const SiteSettings& sites, const Text& blogId, const Text& seed,
             const Text& timestamp) {
  // The account and update posts differ only in blog id, seed and timestamp. The blogUin,
  // blogImgdm and blogBdm settings are shared by both, and the mode, page size and property values
  // are fixed text.
  const Text query =
      JoinTexts("?uin=", sites.blogUin, "&blogid=", blogId, "&imgdm=", sites.blogImgdm,
                "&bdm=", sites.blogBdm, "&mode=2&numperpage=15&blogseed=", seed,
                "&property=GoRE&timestamp=", timestamp);
  return SiteSettings::Url(sites.blog, JoinTexts(kPostPath, query));
}

}  // namespace

Text AccountPostUrl(const SiteSettings& sites) {
  // The blank goes before the whole URL that PostUrl returns, so it comes before the scheme.
  return JoinTexts(
      " ", PostUrl(sites, sites.accountBlogId, sites.accountBlogSeed, sites.accountTimestamp));
}

Text ForumPageUrl(const SiteSettings& sites) {
  // The thread path is appended to the forumBoard setting before it is joined to the forum site.
  // The same leading blank is then added.
  return JoinTexts(" ", SiteSettings::Url(sites.forum, JoinTexts(sites.forumBoard, kForumThread)));
}

Text UpdatePostUrl(const SiteSettings& sites) {
  // Unlike the account and forum addresses, this one gets no leading blank.
  return PostUrl(sites, sites.updateBlogId, sites.updateBlogSeed, sites.updateTimestamp);
}

}  // namespace zembrin
