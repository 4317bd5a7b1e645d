// SPDX-License-Identifier: GPL-3.0-or-later
#include "market/Session.h"

namespace zembrin {

// With no moment, newestDate stays empty, and TradesToday then ignores this evidence.
DayEvidence EvidenceAt(std::optional<long long> newestMoment, long long readAt) {
  return {newestMoment ? ChinaDateOf(*newestMoment) : Text(), readAt};
}

bool TradesToday(const ChinaTime& now, const std::optional<DayEvidence>& seen) {
  if (seen) {
    const ChinaTime read = ChinaTimeAt(seen->readAt);
    const Text today = DateText(now);
    // Evidence counts only when it was read on now's China day and carried a date.
    if (DateText(read) == today && !seen->newestDate.empty()) {
      // A date past today is a clock that is behind the services': they are trading.
      if (seen->newestDate >= today) return true;
      // An answer read from 09:30 on whose newest date is before today means no session. One read
      // earlier falls through to the weekday rule.
      if (SecondOfDay(read) >= kQuotesDatedBy) return false;
    }
  }
  return IsWeekday(now);
}

// The boundaries are inclusive. 09:15:00 is morning, 11:30:00 is still morning, and 15:00:00 is
// still afternoon.
SessionPhase PhaseAt(const ChinaTime& now, const std::optional<DayEvidence>& seen) {
  if (!TradesToday(now, seen)) return SessionPhase::kNoSession;
  const int second = SecondOfDay(now);
  if (second < kAuctionOpens) return SessionPhase::kBeforeOpen;
  if (second <= kMorningCloses) return SessionPhase::kMorning;
  if (second < kAfternoonOpens) return SessionPhase::kLunch;
  if (second <= kSessionCloses) return SessionPhase::kAfternoon;
  return SessionPhase::kAfterClose;
}

bool MarketOpen(const ChinaTime& now, const std::optional<DayEvidence>& seen) {
  const SessionPhase phase = PhaseAt(now, seen);
  return phase == SessionPhase::kMorning || phase == SessionPhase::kAfternoon;
}

// True from 15:00:00 on, so the closing second counts both as the afternoon and as ended.
bool DayEnded(const ChinaTime& now, const std::optional<DayEvidence>& seen) {
  return TradesToday(now, seen) && SecondOfDay(now) >= kSessionCloses;
}

// Returns today only after the close. Before or during the session, or on a day that does not
// trade, it gives the weekday before.
Text LatestClosedDay(const ChinaTime& now, const std::optional<DayEvidence>& seen) {
  if (PhaseAt(now, seen) == SessionPhase::kAfterClose) return DateText(now);
  return WeekdayBefore(now);
}

}  // namespace zembrin
