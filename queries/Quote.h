// SPDX-License-Identifier: GPL-3.0-or-later
// The quote strip: name, price, change and change in per cent from one of two quote stations.
#pragma once

#include <qcoro/qcorotask.h>

#include "queries/QueryState.h"

namespace zembrin {

class MainForm;
struct SiteSettings;

// Asks quote station 1 and falls back to station 2 when its answer is not 17 fields; the values
// go to `state.quote` and onto the strip. Runs as part of the capital-flow query whose ticket it
// is given; false when a newer one started while it waited, and then it has written nothing.
QCoro::Task<bool> QueryQuote(MainForm& form, QueryState& state, const SiteSettings& sites,
                             QueryTicket ticket);

// Reads the quote out of station 2's page; a page without a table cell changes nothing.
QCoro::Task<bool> QueryQuoteStation2(MainForm& form, QueryState& state, const SiteSettings& sites,
                                     QueryTicket ticket);

// Name, price, change and per cent from the values, the last three in the colour of the
// change's direction.
void ShowQuote(MainForm& form, const QuoteValues& quote);

}  // namespace zembrin
