// SPDX-License-Identifier: GPL-3.0-or-later
// The update check end to end: an update post served by a stand-in blog, the answer recorded.
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

#include "bulletin/BulletinAddresses.h"
#include "bulletin/UpdateCheck.h"
#include "pages/UpdatePost.h"
#include "queries/QueryState.h"
#include "tests/bulletin/BulletinPages.h"
#include "tests/bulletin/PostServer.h"
#include "tests/support/RecordingDialogs.h"
#include "text/Gbk.h"

namespace zembrin::testing {
namespace {

using Strings = std::vector<std::string>;

// The separator in UTF-8. UpdatePage converts the whole page to GBK afterwards.
const std::string kField = Utf8(u8"|☆|");
const std::string kAddress = "http://download.example/zembrin/Zembrin_V1.27.rar";

// The expected offer text is the release, the time and the fixed lines, then the address after a
// blank line. The address defaults to kAddress.
std::string OfferText(std::u8string_view release, std::u8string_view time,
                      std::string_view address = kAddress) {
  return Utf8(u8"已有新版本：") + Utf8(release) + Utf8(u8" 更新时间：") + Utf8(time) +
         Utf8(u8"\r\n\r\n     (下载解压缩后覆盖原文件即可)\r\n\r\n          你现在需要更新吗？") +
         "\r\n\r\n" + std::string(address);
}

// The four fields are release, address, notes and time. The notes sit third, and the time the
// check shows is taken from the fourth.
std::string UpdateSection(std::u8string_view release, std::string_view address) {
  return Joined({Utf8(release), std::string(address), Utf8(u8"修正若干问题"), "2026-12-10"},
                kField);
}

// server is declared before sites because sites is initialised from server.Sites().
class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetDialogs(&dialogs);
    // Every expected "latest" message names V1.26, so the running release tag is checked first.
    ASSERT_EQ(form.窗口.Tag(), "V1.26");
  }
  // dialogs is declared after form and so is destroyed first. Clearing the form's pointer here
  // stops it from outliving the object it points to.
  void TearDown() override { form.SetDialogs(nullptr); }

  // Blocks until the check's coroutine has finished, so its message and opened URLs are all
  // recorded.
  void Check() { QCoro::waitFor(CheckForUpdate(form, state, sites)); }

  // The one message shown, in readable form: title, buttons, text.
  Strings OnlyMessage() const {
    // Any count other than one becomes a single line naming the count, so a mismatch shows how
    // many messages came.
    if (dialogs.messages.size() != 1)
      return {"messages: " + std::to_string(dialogs.messages.size())};
    const RecordedMessage& message = dialogs.messages.front();
    return {Shown(message.title), message.buttons == MessageButtons::kOk ? "Ok" : "OkCancel",
            Shown(message.text)};
  }

  PostServer server;
  SiteSettings sites = server.Sites();
  MainForm form;
  QueryState state;  // what the queries found, as the window keeps it
  RecordingDialogs dialogs;
};

// The fixture's post carries a later release with a time of day. The server must see exactly one
// request, for the update post's target.
TEST_F(UpdateCheckTest, APublishedLaterReleaseIsOfferedAndOkOpensItsAddress) {
  server.SetUpdatePost(ReadFixture("bulletin_update_post.html"));

  Check();

  EXPECT_EQ(OnlyMessage(),
            (Strings{Utf8(u8"确认更新"), "OkCancel", OfferText(u8"V1.27", u8"2026-12-10 21:30")}));
  EXPECT_EQ(dialogs.openedUrls, Strings{kAddress});
  // TargetOf drops the scheme and host, leaving the path and query the server records.
  EXPECT_EQ(server.Targets(), Strings{PostServer::TargetOf(UpdatePostUrl(sites))});
}

struct ReleaseRow {
  const char* name;
  std::u8string_view release;
  MessageAnswer answer;
  bool offered;
  bool opened;
};

// In this table, paragraph tags, lower-case v and a trailing blank still count as the same
// release. V1.26.1 counts as later, and a text that is not a release is never offered. A later
// release is offered whatever the answer, but it is opened only on OK.
const ReleaseRow kReleases[] = {
    {"the same release", u8"V1.26", MessageAnswer::kOk, false, false},
    {"the same release in capital paragraph tags", u8"<P>V1.26</P>", MessageAnswer::kOk, false,
     false},
    {"a later release, OK", u8"V1.27", MessageAnswer::kOk, true, true},
    {"a later release, Cancel", u8"V1.27", MessageAnswer::kCancel, true, false},
    {"an earlier release", u8"V1.25", MessageAnswer::kOk, false, false},
    {"the same release in lower case", u8"v1.26", MessageAnswer::kOk, false, false},
    {"the same release with a trailing blank", u8"V1.26 ", MessageAnswer::kOk, false, false},
    {"a later release by a third number", u8"V1.26.1", MessageAnswer::kOk, true, true},
    {"not a release at all", u8"最新版", MessageAnswer::kOk, false, false},
};

// The messages, the opened URLs and the dialog's answer are reset for each row, so each
// expectation sees only its own check.
TEST_F(UpdateCheckTest, OnlyALaterReleaseIsOffered) {
  for (const ReleaseRow& row : kReleases) {
    SCOPED_TRACE(row.name);
    dialogs.messages.clear();
    dialogs.openedUrls.clear();
    dialogs.answer = row.answer;
    server.SetUpdatePost(UpdatePage(UpdateSection(row.release, kAddress)));

    Check();

    const Strings expected =
        row.offered
            ? Strings{Utf8(u8"确认更新"), "OkCancel", OfferText(row.release, u8"2026-12-10")}
            : Strings{Utf8(u8"Kavelo提示"), "Ok", Utf8(u8"你使用的已是最新版 V1.26")};
    EXPECT_EQ(OnlyMessage(), expected);
    EXPECT_EQ(dialogs.openedUrls, row.opened ? Strings{kAddress} : Strings{});
  }
}

// Per these rows, the numbers compare as integers (V1.10 beats V1.9), and missing trailing numbers
// act as zero (V1.26.0 equals V1.26). Leading zeros, surrounding blanks and either case of V are
// accepted. A missing V, a letter suffix, an empty part, a trailing dot, a huge number or an empty
// running release all give false.
TEST(IsNewerRelease, ComparedNumberByNumber) {
  const struct {
    const char* published;
    const char* running;
    bool newer;
  } rows[] = {
      {"V1.27", "V1.26", true},        {"V1.25", "V1.26", false},   {"V1.26", "V1.26", false},
      {"V1.10", "V1.9", true},         {"V1.9", "V1.10", false},    {"V2.0", "V1.99", true},
      {"V1.26.1", "V1.26", true},      {"V1.26.0", "V1.26", false}, {"V1.26", "V1.26.0", false},
      {"v1.27", "V1.26", true},        {"V01.027", "V1.26", true},  {" V1.27 ", "V1.26", true},
      {"V1.27b", "V1.26", false},      {"1.27", "V1.26", false},    {"V1..27", "V1.26", false},
      {"V1.27.", "V1.26", false},      {"V", "V1.26", false},       {"", "V1.26", false},
      {"V9999999999", "V1.26", false}, {"V1.27", "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.published) + " against " + row.running);
    EXPECT_EQ(IsNewerRelease(row.published, row.running), row.newer);
  }
}

struct AddressRow {
  const char* name;
  std::string address;
  bool opened;
};

// Only http or https addresses, with the scheme in any case, that have a host, contain no blank or
// line break and stay under kMaxOfferedAddressBytes are offered. The last long row goes past that
// limit by its prefix.
const AddressRow kAddresses[] = {
    {"http", "http://download.example/Zembrin.rar", true},
    {"https", "https://download.example/Zembrin.rar", true},
    {"scheme in capitals", "HTTPS://DOWNLOAD.EXAMPLE/Zembrin.rar", true},
    {"a local file", "file:///home/user/Zembrin.exe", false},
    {"a script", "javascript:alert(1)", false},
    {"a program path", "C:\\Program Files\\Zembrin\\update.exe", false},
    {"ftp", "ftp://download.example/Zembrin.rar", false},
    {"a bare host", "download.example/Zembrin.rar", false},
    {"no host", "http:///etc/passwd", false},
    {"a line break that would fake a line", "http://a.example/\r\nhttp://b.example/", false},
    {"a blank inside", "http://a.example/ x", false},
    {"too long to show", "http://a.example/" + std::string(kMaxOfferedAddressBytes, 'x'), false},
    {"empty", "", false},
};

// The offer names the address OK opens; one the browser must not open is not offered at all.
TEST_F(UpdateCheckTest, OnlyWebAddressesAreOfferedAndShown) {
  for (const AddressRow& row : kAddresses) {
    SCOPED_TRACE(row.name);
    dialogs.messages.clear();
    dialogs.openedUrls.clear();
    server.SetUpdatePost(UpdatePage(UpdateSection(u8"V1.27", row.address)));

    Check();

    const Strings expected =
        row.opened ? Strings{Utf8(u8"确认更新"), "OkCancel",
                             OfferText(u8"V1.27", u8"2026-12-10", row.address)}
                   : Strings{Utf8(u8"Kavelo提示"), "Ok", Utf8(u8"暂时无法读取更新信息,请稍后重试")};
    EXPECT_EQ(OnlyMessage(), expected);
    EXPECT_EQ(dialogs.openedUrls, row.opened ? Strings{row.address} : Strings{});
  }
}

// A post the update check cannot read, served by its own blog.
struct UnreadableRow {
  const char* name;
  std::optional<Bytes> post;  // nothing: the blog is dead
};

// Each row must be rejected: an empty answer, no answer at all, missing markers, markers with
// nothing between them, or fewer than four fields.
std::vector<UnreadableRow> UnreadableRows() {
  return {
      {"an empty answer", Bytes()},
      {"a dead blog", std::nullopt},
      {"no markers", GbkOf(u8"<html><body>今日无更新</body></html>")},
      {"no end marker", GbkOf(u8"<p>|升级开始|V1.27|☆|http://x/|☆|说明|☆|2026-12-10</p>")},
      {"markers side by side", UpdatePage("")},
      {"three fields", UpdatePage(Joined({"V1.27", "http://x/", "notes"}, kField))},
      {"one field", UpdatePage("V1.27")},
  };
}

TEST_F(UpdateCheckTest, AnUnreadablePostSaysSoAndOffersNothing) {
  for (const UnreadableRow& row : UnreadableRows()) {
    SCOPED_TRACE(row.name);
    dialogs.messages.clear();
    // A fresh server for each row keeps earlier posts out. For the dead blog, sites.blog points at
    // port 1 on loopback instead, where the test expects nothing to answer.
    PostServer blog;
    sites.blog = row.post ? blog.HostPort() : "127.0.0.1:1";
    if (row.post) blog.SetUpdatePost(*row.post);

    Check();

    // Every unreadable case ends in the same single Ok message and opens nothing.
    EXPECT_EQ(OnlyMessage(),
              (Strings{Utf8(u8"Kavelo提示"), "Ok", Utf8(u8"暂时无法读取更新信息,请稍后重试")}));
    EXPECT_TRUE(dialogs.openedUrls.empty());
  }
}

}  // namespace
}  // namespace zembrin::testing
