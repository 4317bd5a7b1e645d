// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertText.h"

#include <cstdio>

#include "alerts/Threshold.h"
#include "text/Gbk.h"

namespace zembrin::alerts {
namespace {

// Builds what a fired rule shows: the code and name as the title. The body is the rule line, then
// the figure as FigureText writes it after the name of what it measures, then the figures' time as
// a China HH:MM:SS clock. FigureName takes that name from the kind's unit and tells the two flow
// kinds apart.
const Text& FigureName(AlertKind kind) {
  switch (UnitOf(kind)) {
    case ThresholdUnit::kPrice:
      return Gbk(u8"现价");
    case ThresholdUnit::kPercent:
      return Gbk(u8"涨幅");
    case ThresholdUnit::kAmount:
    case ThresholdUnit::kNone:
      break;
  }
  return kind == AlertKind::kMainNet5DayAbove || kind == AlertKind::kMainNet5DayBelow
             ? Gbk(u8"5日主力净流入")
             : Gbk(u8"主力净流入");
}

}  // namespace

Text AlertTitle(const AlertEvent& event) {
  return event.name.empty() ? event.code : JoinTexts(event.code, " ", event.name);
}

Text RuleText(AlertKind kind, double threshold) {
  const Text line = ThresholdText(kind, threshold);
  return line.empty() ? KindName(kind) : JoinTexts(KindName(kind), " ", line);
}

Text AlertBody(const AlertEvent& event) {
  const Text figure = FigureText(event.kind, event.figure);
  // For a change of sign, the figure's sign says the direction; Look fires this kind only on a
  // non-zero figure.
  const Text said =
      event.kind == AlertKind::kMainNetTurns
          ? JoinTexts(event.figure > 0 ? Gbk(u8"转为流入 ") : Gbk(u8"转为流出 "), figure)
          : JoinTexts(FigureName(event.kind), " ", figure);
  return JoinTexts(RuleText(event.kind, event.threshold), ": ", said, ", ",
                   ChinaClockText(event.at));
}

Text ChinaClockText(long long unixSeconds) {
  constexpr long long kDay = 86400;
  // The second modulo keeps negative times in range: a time of -28801 shifts to -1, which becomes
  // 86399, shown as 23:59:59.
  const long long second = ((unixSeconds + 8 * 3600) % kDay + kDay) % kDay;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", second / 3600, second / 60 % 60,
                second % 60);
  return text;
}

}  // namespace zembrin::alerts
