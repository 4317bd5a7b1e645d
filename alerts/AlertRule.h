// SPDX-License-Identifier: GPL-3.0-or-later
// An alert rule as the investor sets it: a code, a kind of line and where the line is. Kinds
// keep the order of the rule dialog's list, which is also the order they are kept in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/Text.h"

namespace zembrin::alerts {

enum class AlertKind {
  kPriceAbove,
  kPriceBelow,
  kChangeAbove,
  kChangeBelow,
  kMainNetAbove,
  kMainNetBelow,
  kMainNetTurns,
  kMainNet5DayAbove,
  kMainNet5DayBelow,
};
inline constexpr std::array kAlertKinds = {
    AlertKind::kPriceAbove,   AlertKind::kPriceBelow,       AlertKind::kChangeAbove,
    AlertKind::kChangeBelow,  AlertKind::kMainNetAbove,     AlertKind::kMainNetBelow,
    AlertKind::kMainNetTurns, AlertKind::kMainNet5DayAbove, AlertKind::kMainNet5DayBelow,
};

// What the threshold of a kind is measured in.
enum class ThresholdUnit {
  kPrice,    // yuan a share
  kPercent,  // per cent of the previous close
  kAmount,   // yuan, typed in 万 or 亿
  kNone,     // a change of sign has no line
};

ThresholdUnit UnitOf(AlertKind kind);
// Needs the day's flow, which only the live source's batch carries.
bool NeedsFlow(AlertKind kind);
// "现价高于", ... as the dialog lists them (GBK).
const Text& KindName(AlertKind kind);
// The kind a stored or listed position names; nullopt outside 0..8.
std::optional<AlertKind> KindAt(int position);
inline int PositionOf(AlertKind kind) {
  return static_cast<int>(kind);
}

using AlertId = std::int64_t;

struct AlertRule {
  AlertId id = 0;  // given by the book when 0; a store keeps its own
  Text code;       // six digits
  AlertKind kind = AlertKind::kPriceAbove;
  double threshold = 0;     // in the kind's unit (amounts in yuan); 0 for a change of sign
  bool enabled = true;      // a rule switched off is kept and never checked
  long long lastFired = 0;  // unix seconds; 0 when it never fired
  bool operator==(const AlertRule&) const = default;
};

}  // namespace zembrin::alerts
