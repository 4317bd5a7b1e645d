// SPDX-License-Identifier: GPL-3.0-or-later
#include "queries/SourceNote.h"

namespace zembrin {

void ShowSourceNote(PageViews& views, QueryState& state, MarketSource& source,
                    const SourceNote& note) {
  // After the window closes nothing is written, not even the status values.
  if (views.messages.WindowClosed()) return;
  NoteOrigin(state, note);
  views.status.Show(state.status);
  // News is taken only while it can be shown. Empty news shows nothing.
  if (const Text news = source.TakeNews(); !news.empty()) views.messages.Show(news);
}

void NoteOrigin(QueryState& state, const SourceNote& note) {
  // Any origin but kOffline clears the mark, so a later live page removes an earlier offline
  // caption.
  state.status.offline =
      note.origin == StoreOrigin::kOffline ? std::optional<StoredMark>(note.mark) : std::nullopt;
}

}  // namespace zembrin
