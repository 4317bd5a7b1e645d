// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertRule.h"

#include "text/Gbk.h"

namespace zembrin::alerts {

// Groups the rule kinds by the unit of their threshold and derives from that which kinds need flow
// data. It also gives each kind its GBK name as the dialog lists it, and maps a stored list
// position back to a kind. The threshold and message code build on UnitOf, so where a kind falls
// in its switch decides how its threshold is read and shown.
ThresholdUnit UnitOf(AlertKind kind) {
  switch (kind) {
    case AlertKind::kPriceAbove:
    case AlertKind::kPriceBelow:
      return ThresholdUnit::kPrice;
    case AlertKind::kChangeAbove:
    case AlertKind::kChangeBelow:
      return ThresholdUnit::kPercent;
    case AlertKind::kMainNetTurns:
      return ThresholdUnit::kNone;
    case AlertKind::kMainNetAbove:
    case AlertKind::kMainNetBelow:
    case AlertKind::kMainNet5DayAbove:
    case AlertKind::kMainNet5DayBelow:
      break;
  }
  return ThresholdUnit::kAmount;
}

bool NeedsFlow(AlertKind kind) {
  return UnitOf(kind) == ThresholdUnit::kAmount || kind == AlertKind::kMainNetTurns;
}

const Text& KindName(AlertKind kind) {
  switch (kind) {
    case AlertKind::kPriceAbove:
      return Gbk(u8"现价高于");
    case AlertKind::kPriceBelow:
      return Gbk(u8"现价低于");
    case AlertKind::kChangeAbove:
      return Gbk(u8"涨幅高于");
    case AlertKind::kChangeBelow:
      return Gbk(u8"涨幅低于");
    case AlertKind::kMainNetAbove:
      return Gbk(u8"主力净流入高于");
    case AlertKind::kMainNetBelow:
      return Gbk(u8"主力净流入低于");
    case AlertKind::kMainNetTurns:
      return Gbk(u8"主力净流入转向");
    case AlertKind::kMainNet5DayAbove:
      return Gbk(u8"5日主力净流入高于");
    case AlertKind::kMainNet5DayBelow:
      break;
  }
  return Gbk(u8"5日主力净流入低于");
}

// Positions are checked against kAlertKinds, so a hand-edited 9 or -1 gives nullopt. Since the
// array lists the kinds in enum order, PositionOf's cast is the inverse of this lookup.
std::optional<AlertKind> KindAt(int position) {
  if (position < 0 || position >= static_cast<int>(kAlertKinds.size())) return std::nullopt;
  return kAlertKinds[static_cast<std::size_t>(position)];
}

}  // namespace zembrin::alerts
