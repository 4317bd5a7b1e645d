// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 3: how the holdings of the stock in the code box split over six holder classes.
#pragma once

#include "components/MainForm.h"
#include "queries/HolderPage.h"
#include "queries/QueryState.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Fetches the holder statistics page of data site C for the code box's stock and fills the
// bar chart, the date label and the change labels. Superseded by the next holder query: after
// that one starts, this one writes nothing more.
QCoro::Task<> QueryHolderDetail(MainForm& form, QueryState& state, const SiteSettings& sites);

// Writes parsed figures into the page's controls; incomplete figures take the no-data path.
void ShowHolderFigures(MainForm& form, const HolderFigures& figures);

}  // namespace zembrin
