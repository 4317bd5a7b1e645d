// SPDX-License-Identifier: GPL-3.0-or-later
// The blog answers only the exact address form, so the addresses are pinned byte for byte.
#include <gtest/gtest.h>

#include "bulletin/BulletinAddresses.h"

namespace zembrin::testing {
namespace {

// Every setting has its own value, so each one's exact place in a built address can be checked.
SiteSettings ExampleSites() {
  SiteSettings sites;
  sites.blog = "blog.example:8080";
  sites.forum = "forum.example";
  sites.blogUin = "622000111";
  sites.accountBlogId = "1191000001";
  sites.accountBlogSeed = "0.1234567890123456";
  sites.accountTimestamp = "1191000100";
  sites.updateBlogId = "1191000002";
  sites.updateBlogSeed = "0.6543210987654321";
  sites.updateTimestamp = "1191000200";
  sites.blogImgdm = "img.blog.example";
  sites.blogBdm = "b.blog.example";
  sites.forumBoard = "/bbs/stocks";
  return sites;
}

// The account address keeps its leading blank and takes the account blog id, seed and timestamp.
// mode, numperpage and property are fixed in the expected text rather than taken from the
// settings.
TEST(BulletinAddressesTest, TheAccountPostAddressStartsWithABlank) {
  EXPECT_EQ(AccountPostUrl(ExampleSites()),
            " http://blog.example:8080/cgi-bin/blognew/blog_output_data?uin=622000111"
            "&blogid=1191000001&imgdm=img.blog.example&bdm=b.blog.example&mode=2"
            "&numperpage=15&blogseed=0.1234567890123456&property=GoRE&timestamp=1191000100");
}

// This address has the same host, uin, imgdm and bdm as the account address, but the update blog
// id, seed and timestamp, and no leading blank.
TEST(BulletinAddressesTest, TheUpdatePostAddressHasItsOwnPostAndNoBlank) {
  EXPECT_EQ(UpdatePostUrl(ExampleSites()),
            "http://blog.example:8080/cgi-bin/blognew/blog_output_data?uin=622000111"
            "&blogid=1191000002&imgdm=img.blog.example&bdm=b.blog.example&mode=2"
            "&numperpage=15&blogseed=0.6543210987654321&property=GoRE&timestamp=1191000200");
}

// The forum address has a leading blank, then the forum host, then forumBoard, then a fixed thread
// page.
TEST(BulletinAddressesTest, TheForumThreadFollowsTheBoard) {
  EXPECT_EQ(ForumPageUrl(ExampleSites()),
            " http://forum.example/bbs/stocks/msgview-1001700-6.html");
}

}  // namespace
}  // namespace zembrin::testing
