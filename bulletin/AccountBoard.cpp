// SPDX-License-Identifier: GPL-3.0-or-later
#include "bulletin/AccountBoard.h"

#include <algorithm>
#include <climits>

#include "bulletin/BulletinAddresses.h"
#include "components/DirectionColours.h"
#include "pages/AccountPost.h"
#include "text/Gbk.h"
#include "views/TradeView.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

// The header's first field opens the account with this word; any other closes it.
const Text& AccountOpenWord() {
  return Gbk(u8"开");
}

constexpr int kPixelsPerNoticeByte = 6;

// The header record's fields, counted from 1.
enum HeaderField : int {
  kSwitchField = 1,
  kNoticeField = 2,
  kStartingFundsField = 3,
  kAccountFundsField = 4,
  kMarketValueField = 5,
  kGainAmountField = 6,
  kGainRatioField = 7,
  kBalanceField = 8,
  kSpareField = 9,
};

QCoro::Task<Text> FetchText(const Text& url, FetchOptions options) {
  co_return BytesToText(co_await FetchPage(url, options));
}

// The blog may answer with nothing or with its unknown-account page; the forum thread carries a
// copy of the post for those times. Nothing when a newer load started meanwhile.
QCoro::Task<std::optional<Text>> FetchAccountPage(const QueryTickets& tickets, QueryTicket ticket,
                                                  const SiteSettings& sites) {
  Text page = co_await FetchText(AccountPostUrl(sites), SupersededFetch(ticket));
  if (!tickets.IsNewest(ticket)) co_return std::nullopt;
  if (PostUnusable(page)) {
    page = co_await FetchText(ForumPageUrl(sites), SupersededFetch(ticket));
    if (!tickets.IsNewest(ticket)) co_return std::nullopt;
  }
  co_return page;
}

// The notice timer needs the width to know when the text has left the frame; it is taken from
// what the box holds, not from what was handed to it.
void ShowScrollingNotice(MainForm& form, std::string_view notice) {
  HyperTextControl& box = form.简单超文本框_通告;
  box.SetContent(TextToBytes(notice));
  const long long width =
      static_cast<long long>(kPixelsPerNoticeByte) * TextLength(BytesToText(box.Content()));
  box.SetWidth(static_cast<int>(std::min<long long>(width, INT_MAX)));
}

Colour GainColour(std::string_view amount) {
  return IsGain(amount) ? kRisingColour : kFallingColour;
}

// The trades that follow the header record, up to the first missing one.
std::vector<TextArray> ShownTrades(const TextArray& records) {
  std::vector<TextArray> trades;
  for (int k = 1; k <= kShownTrades; ++k) {
    std::optional<TextArray> trade = TradeFields(records, k);
    if (!trade) break;
    trades.push_back(std::move(*trade));
  }
  return trades;
}

}  // namespace

QCoro::Task<> LoadAccountBoard(MainForm& form, QueryTickets& tickets, AccountSwitches& account,
                               const SiteSettings& sites) {
  const QueryTicket ticket = tickets.Start(QueryKind::kAccountBoard);
  const std::optional<Text> page = co_await FetchAccountPage(tickets, ticket, sites);
  if (!page) co_return;
  const std::optional<AccountPost> post = ParseAccountPost(*page);
  if (!post) co_return;
  ShowScrollingNotice(form, FieldAt(post->header, kNoticeField));
  account.open = CompareTexts(FieldAt(post->header, kSwitchField), AccountOpenWord()) == 0;
  if (!account.open) co_return;
  FillAccountBoard(form, post->header, post->records);
}

void FillAccountBoard(MainForm& form, const TextArray& header, const TextArray& records) {
  form.标签_启动资金.SetCaption(FieldAt(header, kStartingFundsField));
  form.标签_帐户资金.SetCaption(FieldAt(header, kAccountFundsField));
  form.标签_市值.SetCaption(FieldAt(header, kMarketValueField));
  form.标签_盈亏额.SetTextColour(GainColour(FieldAt(header, kGainAmountField)));
  form.标签_盈亏比.SetTextColour(GainColour(FieldAt(header, kGainRatioField)));
  form.标签_盈亏额.SetCaption(FieldAt(header, kGainAmountField));
  form.标签_盈亏比.SetCaption(FieldAt(header, kGainRatioField));
  form.标签_余额.SetCaption(FieldAt(header, kBalanceField));
  form.标签_帐户备用.SetCaption(FieldAt(header, kSpareField));
  TradeView(form).Show(ShownTrades(records));
}

}  // namespace zembrin
