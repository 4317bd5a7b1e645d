// SPDX-License-Identifier: GPL-3.0-or-later
// The account section of the bulletin post into the notice, the switch, the summary labels and
// the trade grid. Pages in the order fetched: the blog's answer, then the forum thread when the
// answer is unusable. The notice then scrolls a few steps.
#include "bulletin/AccountBoard.h"
#include "fuzz/QueryTargets.h"
#include "shell/Handlers.h"

void zembrin::fuzz::RunTargetQueries(QueryWindow& window) {
  const std::size_t before = window.dialogs.messages.size();
  // As long as the window: the load may still wait when this returns.
  static zembrin::BoardView board(window.form);
  zembrin::LoadAccountBoard(board, window.state, window.state.account, window.sites);
  zembrin::fuzz::CheckMessages(window.dialogs, before, 0);
  for (int tick = 0; tick < 3; ++tick) zembrin::OnNoticeTick(window.form);
  zembrin::fuzz::Paint(window.form.简单超文本框_通告.Widget());
}
