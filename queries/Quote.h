// The quote strip: name, price, change and change in per cent from one of two quote stations.
#pragma once

namespace zembrin {

class MainForm;
struct SiteSettings;

// Asks quote station 1 and falls back to station 2 when its answer is not 17 fields.
void QueryQuote(MainForm& form, const SiteSettings& sites);

// Reads the quote out of station 2's page; a page without a table cell changes nothing.
void QueryQuoteStation2(MainForm& form, const SiteSettings& sites);

// Price, change and per-cent labels in the colour of the change's direction.
void ColorQuoteLabels(MainForm& form);

}  // namespace zembrin
