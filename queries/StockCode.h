// SPDX-License-Identifier: GPL-3.0-or-later
// The code the user typed, as every query reads it for itself.
#pragma once

#include <optional>
#include <string_view>

#include "text/Text.h"

namespace zembrin {

class MainForm;

// The code box without its leading and trailing spaces; the queries go on only for 6 bytes.
Text StockCode(const MainForm& form);
bool IsStockCode(const Text& code);

// The code box's code when it is one; otherwise the bad-code message is shown and nothing is
// returned, which ends the query.
std::optional<Text> CheckedStockCode(MainForm& form);

// The holder site has no data for Shenzhen's main-board codes ("0…"): its no-data answer for
// one of them is a fact to tell, not a failure.
bool HolderSiteLacksCode(std::string_view code);

// The holder statistics page of data site C, read by the holder and the retail-trend pages.
Text HolderPagePath(std::string_view code);

}  // namespace zembrin
