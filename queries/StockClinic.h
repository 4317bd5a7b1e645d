// SPDX-License-Identifier: GPL-3.0-or-later
// Tab page 2: an institutional evaluation of the stock in the code box.
#pragma once

#include "components/MainForm.h"
#include "queries/QueryState.h"
#include "text/Text.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Rewrites the label column, then fetches the clinic page of data site B for the code box's
// stock and fills the value columns. Superseded by the next clinic query: after that one starts,
// this one writes nothing more.
QCoro::Task<> QueryStockClinic(MainForm& form, QueryState& state, const SiteSettings& sites);

// Fills the value columns from the cell texts of a clinic page, keeping row 0's values in
// `state.clinicCosts`, or says there are none (naming the quote's stock).
void ShowClinicCells(MainForm& form, QueryState& state, const TextArray& cellTexts);

}  // namespace zembrin
