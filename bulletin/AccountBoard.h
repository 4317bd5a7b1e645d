// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated trading account: the notice that scrolls over the window, the account switch,
// the summary labels and the trade grid, all read from one bulletin post.
#pragma once

#include "text/Text.h"
#include "views/AccountSwitches.h"
#include "views/BoardView.h"
#include "web/QueryTicket.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Fetches the account post (the forum thread when the blog has nothing usable) and shows it on
// `board`.
// A page without the account section changes nothing; no message is ever shown. Whether the
// post opens the account goes to `account.open`. Superseded by the next board load: after
// that one starts, this one writes nothing more.
QCoro::Task<> LoadAccountBoard(BoardView& board, QueryTickets& tickets, AccountSwitches& account,
                               const SiteSettings& sites);

// The summary labels from the header fields and up to five trades from the records that follow
// the header record (records[0]) into columns 1 to 5 of the trade grid.
void FillAccountBoard(BoardView& board, const TextArray& header, const TextArray& records);

}  // namespace zembrin
