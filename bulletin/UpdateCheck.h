// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the user whether the bulletin post announces another release and offers its download.
#pragma once

#include "components/MainForm.h"
#include "web/QueryTicket.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Superseded by the next check: after that one starts, this one shows nothing.
QCoro::Task<> CheckForUpdate(MainForm& form, QueryTickets& tickets, const SiteSettings& sites);

}  // namespace zembrin
