// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated trading account's board: the notice that scrolls over the window, the account's
// summary labels and its trade grid, and the trading page that shows them, with the notice's
// frame narrowed beside its tab.
#pragma once

#include <string_view>
#include <vector>

#include "components/MainForm.h"
#include "text/Text.h"
#include "views/TradeView.h"

namespace zembrin {

// The tab page of the simulated trading account.
inline constexpr int kTradingPage = 6;

// The summary labels' texts, as the account post gives them.
struct AccountSummary {
  Text startingFunds;
  Text accountFunds;
  Text marketValue;
  Text gainAmount;  // rising colour for a gain, falling for a loss, as is the ratio
  Text gainRatio;
  Text balance;
  Text spare;
};

class BoardView {
 public:
  explicit BoardView(MainForm& form);

  // The notice in its box, which is made as wide as the text it holds, so that the scroll knows
  // when the text has left the frame.
  void ShowNotice(std::string_view notice);
  // One pixel to the left; once the text has left the frame it starts again at its right edge.
  void ScrollNotice();
  // An open account: its summary and up to five trades, oldest first.
  void ShowAccount(const AccountSummary& summary, const std::vector<TextArray>& trades);
  // The trading page's tab shown and chosen, or hidden; the notice's frame makes room for it.
  void ShowTradingPage();
  void HideTradingPage();

 private:
  HyperTextControl& notice_;
  Control& noticeFrame_;
  TabControl& tabs_;
  LabelControl& startingFunds_;
  LabelControl& accountFunds_;
  LabelControl& marketValue_;
  LabelControl& gainAmount_;
  LabelControl& gainRatio_;
  LabelControl& balance_;
  LabelControl& spare_;
  TradeView trades_;
};

}  // namespace zembrin
