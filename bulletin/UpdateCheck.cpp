// SPDX-License-Identifier: GPL-3.0-or-later
#include "bulletin/UpdateCheck.h"

#include <optional>
#include <string_view>

#include "bulletin/BulletinAddresses.h"
#include "components/Notice.h"
#include "pages/UpdatePost.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

const Text& OfferTitle() {
  return Gbk(u8"确认更新");
}

// On the worker, like every page: the window's thread only shows what it says.
std::optional<ReleaseNotice> ReadReleaseNotice(std::string_view body) {
  return ParseUpdatePost(BytesToText(body));
}

void OfferRelease(UserDialogs& dialogs, const ReleaseNotice& notice) {
  const MessageAnswer answer =
      dialogs.ShowMessage(NewReleaseMessage(notice), OfferTitle(), MessageButtons::kOkCancel);
  if (answer == MessageAnswer::kOk) dialogs.OpenInBrowser(notice.address);
}

}  // namespace

QCoro::Task<> CheckForUpdate(MainForm& form, QueryTickets& tickets, const SiteSettings& sites) {
  const QueryTicket ticket = tickets.Start(QueryKind::kUpdateCheck);
  const std::optional<ReleaseNotice> notice =
      co_await FetchRead(UpdatePostUrl(sites), SupersededFetch(ticket), &ReadReleaseNotice);
  if (!tickets.IsNewest(ticket)) co_return;
  UserDialogs& dialogs = form.Dialogs();
  if (!notice) {
    dialogs.ShowMessage(UpdateUnreadableMessage(), NoticeTitle(), MessageButtons::kOk);
    co_return;
  }
  // Read after the fetch: the window's tag is the one the user sees now.
  const Text running = form.窗口.Tag();
  if (!IsNewerRelease(notice->release, running)) {
    dialogs.ShowMessage(SameReleaseMessage(running), NoticeTitle(), MessageButtons::kOk);
    co_return;
  }
  // A later release without an address the browser may open is no offer: the post is unusable.
  if (!IsWebAddress(notice->address)) {
    dialogs.ShowMessage(UpdateUnreadableMessage(), NoticeTitle(), MessageButtons::kOk);
    co_return;
  }
  OfferRelease(dialogs, *notice);
}

}  // namespace zembrin
