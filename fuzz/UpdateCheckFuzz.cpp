// SPDX-License-Identifier: GPL-3.0-or-later
// The update section of the bulletin post: the message it leads to and, when the user agrees,
// the address handed to the browser.
#include "bulletin/UpdateCheck.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/QueryTargets.h"

void zembrin::fuzz::RunTargetQueries(QueryWindow& window) {
  const std::size_t before = window.dialogs.messages.size();
  const std::size_t opened = window.dialogs.openedUrls.size();
  zembrin::CheckForUpdate(window.form, window.state, window.sites);
  zembrin::fuzz::CheckMessages(window.dialogs, before, 1);
  zembrin::fuzz::Check(window.dialogs.openedUrls.size() - opened <= 1, "one address at most");
}
