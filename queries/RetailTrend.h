// Tab page 4: the trend of the number of retail accounts holding the stock in the code box.
#pragma once

#include "components/MainForm.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Fetches the holder statistics page of data site C, fills the account grid's day and change
// rows and the axis labels, and puts the 20-day curve over the account grid.
void QueryRetailTrend(MainForm& form, const SiteSettings& sites);

}  // namespace zembrin
