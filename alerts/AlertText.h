// SPDX-License-Identifier: GPL-3.0-or-later
// What a fired rule says on the desktop and in the day's log, as GBK texts: the code and name
// as the title; the rule, the figure that crossed it and the figures' time as the body.
#pragma once

#include "alerts/AlertBook.h"
#include "text/Text.h"

namespace zembrin::alerts {

// "600519 贵州茅台"; the code alone when the quote gave no name.
Text AlertTitle(const AlertEvent& event);
// "现价高于 1800.00: 现价 1805.20, 10:31:05"; a change of sign says which way:
// "主力净流入转向: 转为流入 35.20万, 10:31:05".
Text AlertBody(const AlertEvent& event);
// "现价高于 1800.00", the rule as one line.
Text RuleText(AlertKind kind, double threshold);
// "HH:MM:SS" China time.
Text ChinaClockText(long long unixSeconds);

}  // namespace zembrin::alerts
