// SPDX-License-Identifier: GPL-3.0-or-later
// The rules as plain text, one a line, for the settings to keep when the store is off:
// `id,code,kind,threshold,enabled,lastFired` with the kind as its position in the dialog's list
// (0-8), the threshold in the kind's unit (amounts in yuan), enabled 1 or 0, lastFired in unix
// seconds. Written by the program, but a file can be edited by hand: a line that does not read
// as a sane rule is dropped, never guessed at.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "alerts/AlertRule.h"
#include "text/Text.h"

namespace zembrin::alerts {

// Five rules for each code of a full watchlist; past that the text is not ours.
inline constexpr std::size_t kMaxAlertRules = 2500;

Text RulesText(std::span<const AlertRule> rules);
std::vector<AlertRule> ReadRulesText(std::string_view text);

}  // namespace zembrin::alerts
