// SPDX-License-Identifier: GPL-3.0-or-later
#include "bulletin/UpdateCheck.h"

#include <optional>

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

void OfferRelease(UserDialogs& dialogs, const ReleaseNotice& notice) {
  const MessageAnswer answer =
      dialogs.ShowMessage(NewReleaseMessage(notice), OfferTitle(), MessageButtons::kOkCancel);
  if (answer == MessageAnswer::kOk) dialogs.OpenInBrowser(notice.address);
}

}  // namespace

QCoro::Task<> CheckForUpdate(MainForm& form, QueryTickets& tickets, const SiteSettings& sites) {
  const QueryTicket ticket = tickets.Start(QueryKind::kUpdateCheck);
  const Text page = BytesToText(co_await FetchPage(UpdatePostUrl(sites), SupersededFetch(ticket)));
  if (!tickets.IsNewest(ticket)) co_return;
  const std::optional<ReleaseNotice> notice = ParseUpdatePost(page);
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
