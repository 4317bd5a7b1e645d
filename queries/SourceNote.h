// SPDX-License-Identifier: GPL-3.0-or-later
// What a query shows once its page is on screen: whether stored figures stand in for the
// service (the status line's offline mark), and what the source has to tell the user.
#pragma once

#include "pages/SourceNote.h"
#include "queries/QueryState.h"
#include "sources/MarketSource.h"
#include "views/PageViews.h"

namespace zembrin {

void ShowSourceNote(PageViews& views, QueryState& state, MarketSource& source,
                    const SourceNote& note);

// The offline mark of `note` in the status, without showing it yet: set as soon as a page shows
// stored figures, before anything else the query still waits for can write the status line.
void NoteOrigin(QueryState& state, const SourceNote& note);

}  // namespace zembrin
