// Tab page 2: an institutional evaluation of the stock in the code box.
#pragma once

#include "components/MainForm.h"
#include "text/Text.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Rewrites the label column, then fetches the clinic page of data site B for the code box's
// stock and fills the value columns.
void QueryStockClinic(MainForm& form, const SiteSettings& sites);

// Fills the value columns from the cell texts of a clinic page, or says there are none.
void ShowClinicCells(MainForm& form, const TextArray& cellTexts);

}  // namespace zembrin
