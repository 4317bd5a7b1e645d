// Tells the user whether the bulletin post announces another release and offers its download.
#pragma once

#include "components/MainForm.h"
#include "web/SiteSettings.h"

namespace zembrin {

void CheckForUpdate(MainForm& form, const SiteSettings& sites);

}  // namespace zembrin
