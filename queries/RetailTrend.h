// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 4: the trend of the number of retail accounts holding the stock in the code box.
#pragma once

#include <string_view>

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Fetches the holder statistics page of data site C, fills the account grid's day and change
// rows and the axis labels, and puts the 20-day curve over the account grid. Superseded by the
// next retail-trend query: after that one starts, this one writes nothing more.
QCoro::Task<> QueryRetailTrend(MainForm& form, QueryState& state, const SiteSettings& sites);

// Everything after the fetch: the page text (GBK) into the page's controls and the curve; a
// page with fewer than 21 retail lines takes the no-data path and changes nothing else.
void ShowRetailTrend(MainForm& form, std::string_view pageText);

}  // namespace zembrin
