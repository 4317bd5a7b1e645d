// SPDX-License-Identifier: GPL-3.0-or-later
// The threshold as the investor types it and as the rules grid writes it back. A price is a
// plain number of yuan ("12.5", "12.5元"); a change a number of per cent with or without "%";
// an amount must carry its unit, 万 or 亿 ("1000万", "1.5亿", "-200万", "3亿元"): a bare number
// is refused, since the grid shows flow in 万元 and a bare "5000" would be read as 5000 yuan by
// one investor and 5000万 by the next. Full-width digits, signs, point and "％" from a Chinese
// input method read as their ASCII forms.
#pragma once

#include <optional>
#include <string_view>

#include "alerts/AlertRule.h"
#include "text/Text.h"

namespace zembrin::alerts {

// Bounds past which a threshold is a typing slip, not a line: no A share trades above the
// price bound, no day's or five days' main flow of one stock comes near the amount bound.
inline constexpr double kMaxPrice = 100000;
inline constexpr double kMinChangePercent = -100;
inline constexpr double kMaxChangePercent = 1000;
inline constexpr double kMaxAmountYuan = 1e12;  // 1万亿

struct ThresholdReading {
  std::optional<double> value;  // in the kind's unit, amounts in yuan
  Text reason;                  // why it was refused, for the dialog (GBK); empty when read
};

// `typed` is GBK. A change of sign takes no threshold: whatever was typed reads as 0.
ThresholdReading ReadThreshold(AlertKind kind, std::string_view typed);

// Within the kind's bounds, as a threshold ReadThreshold gives is: what a kept rule is checked
// against before it is believed.
bool IsSaneThreshold(AlertKind kind, double value);

// The threshold as the grid and the dialog show it, which ReadThreshold reads back to the same
// value: "12.50", "-3.5%", "1000万", "1.5亿", the empty text for a change of sign.
Text ThresholdText(AlertKind kind, double value);

// A figure of the kind's unit for a message or the log: "12.58", "5.12%", "1234.56万",
// "-1.23亿".
Text FigureText(AlertKind kind, double value);

}  // namespace zembrin::alerts
