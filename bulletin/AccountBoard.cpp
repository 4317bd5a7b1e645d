// SPDX-License-Identifier: GPL-3.0-or-later
#include "bulletin/AccountBoard.h"

#include <optional>
#include <string_view>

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

// What the window needs of one answer, read on the worker: whether the page could carry the post,
// and the post when it does.
struct AccountAnswer {
  bool unusable = true;
  std::optional<AccountPost> post;
};

AccountAnswer ReadAccountAnswer(std::string_view body) {
  const Text page = BytesToText(body);
  return {PostUnusable(page), ParseAccountPost(page)};
}

// The blog may answer with nothing or with its unknown-account page; the forum thread carries a
// copy of the post for those times. Nothing when a newer load started meanwhile.
QCoro::Task<std::optional<AccountAnswer>> FetchAccountAnswer(const QueryTickets& tickets,
                                                             QueryTicket ticket,
                                                             const SiteSettings& sites) {
  AccountAnswer answer =
      co_await FetchRead(AccountPostUrl(sites), SupersededFetch(ticket), &ReadAccountAnswer);
  if (!tickets.IsNewest(ticket)) co_return std::nullopt;
  if (answer.unusable) {
    answer = co_await FetchRead(ForumPageUrl(sites), SupersededFetch(ticket), &ReadAccountAnswer);
    if (!tickets.IsNewest(ticket)) co_return std::nullopt;
  }
  co_return answer;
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
  const std::optional<AccountAnswer> answer = co_await FetchAccountAnswer(tickets, ticket, sites);
  if (!answer || !answer->post) co_return;
  const AccountPost& post = *answer->post;
  board.ShowNotice(FieldAt(post.header, kNoticeField));
  account.open = CompareTexts(FieldAt(post.header, kSwitchField), AccountOpenWord()) == 0;
  if (!account.open) co_return;
  FillAccountBoard(board, post.header, post.records);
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
