// SPDX-License-Identifier: GPL-3.0-or-later
// The answers of the two quote stations read into the values of the quote strip: pure
// functions, apart from the labels they end up in.
#pragma once

#include <optional>
#include <string_view>

#include "pages/PageCell.h"
#include "text/Text.h"

namespace zembrin {

// Station 1 answers 17 comma-separated fields.
struct Station1Quote {
  Text name;  // trimmed
  Text price;
  Text change;
  Text percent;  // with "%" appended
};

Text QuoteStation1Path(std::string_view code);     // code trimmed by the caller
Text QuoteStation2Path(std::string_view codeBox);  // the code box content as it stands

// Empty unless the answer has exactly 17 fields.
std::optional<Station1Quote> ParseStation1Answer(std::string_view answer);

// The texts of the table cells of a station 2 page, in page order.
TextArray Station2Cells(std::string_view page);

struct Station2Name {
  Text name;
  Text codeCaption;  // "(" + code + ")"
};
Station2Name Station2NameOf(std::string_view cell0);

// A price or a per-cent value from the last 6 bytes of its cell.
Text Station2Value(std::string_view cellText);

// The quote strip's page value from one station. An empty figure leaves the strip's value as
// it stands; a run with empty text clears it, as station 1's answer may.
struct StationQuote {
  int station = 1;
  std::optional<Text> name;
  PageCell price, change, percent;
  std::optional<Text> reference;    // station 2's reference price, the base of its change
  std::optional<Text> codeCaption;  // "(" + code + ")" as station 2 names the stock
};

// Nullopt unless the answer has exactly 17 fields.
std::optional<StationQuote> Station1QuoteOf(std::string_view answer);
// Nullopt when the page has no table cell; a page short of cells gives the values it has.
std::optional<StationQuote> Station2QuoteOf(std::string_view page);

}  // namespace zembrin
