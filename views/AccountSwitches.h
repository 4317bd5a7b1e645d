// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated trading account's switches, as the board's load and the window's handlers leave
// them; the window keeps them beside its controls.
#pragma once

namespace zembrin {

struct AccountSwitches {
  bool open = true;           // the post says the account is open ("开")
  bool boardPending = true;   // the board has not been loaded by a query or the button yet
  bool tradingShown = false;  // the trading page is shown
};

}  // namespace zembrin
