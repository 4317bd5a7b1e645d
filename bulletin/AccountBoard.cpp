// SPDX-License-Identifier: GPL-3.0-or-later
#include "bulletin/AccountBoard.h"

#include "bulletin/BulletinAddresses.h"
#include "pages/AccountPost.h"
#include "text/Gbk.h"
#include "web/FetchPage.h"

namespace zembrin {
namespace {

// The header's first field opens the account with this word; any other closes it.
const Text& AccountOpenWord() {
  return Gbk(u8"开");
}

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

QCoro::Task<> LoadAccountBoard(BoardView& board, QueryTickets& tickets, AccountSwitches& account,
                               const SiteSettings& sites) {
  const QueryTicket ticket = tickets.Start(QueryKind::kAccountBoard);
  const std::optional<Text> page = co_await FetchAccountPage(tickets, ticket, sites);
  if (!page) co_return;
  const std::optional<AccountPost> post = ParseAccountPost(*page);
  if (!post) co_return;
  board.ShowNotice(FieldAt(post->header, kNoticeField));
  account.open = CompareTexts(FieldAt(post->header, kSwitchField), AccountOpenWord()) == 0;
  if (!account.open) co_return;
  FillAccountBoard(board, post->header, post->records);
}

void FillAccountBoard(BoardView& board, const TextArray& header, const TextArray& records) {
  AccountSummary summary;
  summary.startingFunds = FieldAt(header, kStartingFundsField);
  summary.accountFunds = FieldAt(header, kAccountFundsField);
  summary.marketValue = FieldAt(header, kMarketValueField);
  summary.gainAmount = FieldAt(header, kGainAmountField);
  summary.gainRatio = FieldAt(header, kGainRatioField);
  summary.balance = FieldAt(header, kBalanceField);
  summary.spare = FieldAt(header, kSpareField);
  board.ShowAccount(summary, ShownTrades(records));
}

}  // namespace zembrin
