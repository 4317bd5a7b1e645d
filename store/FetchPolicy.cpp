// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/FetchPolicy.h"

namespace zembrin::store {
namespace {

// The services publish a day's final row some minutes after the close; a fetch an hour later
// that still lacks the day means there was no session.
constexpr int kPublishedBy = 16 * 3600;

}  // namespace

bool DayIsClosed(std::string_view date, const ChinaTime& now) {
  const Text today = DateText(now);
  if (date < std::string_view(today)) return true;
  return date == today && SecondOfDay(now) >= kPublishedBy;
}

bool HistoryNeedsFetch(const std::optional<Text>& newestClosedDay,
                       const std::optional<ChinaTime>& lastFetch, const ChinaTime& now,
                       const std::optional<DayEvidence>& seen) {
  if (!newestClosedDay) return true;
  switch (PhaseAt(now, seen)) {
    case SessionPhase::kMorning:
    case SessionPhase::kAfternoon:
      return true;
    case SessionPhase::kLunch:
      // The morning's figures are in the store only when a fetch came after the morning closed.
      if (!lastFetch || DateText(*lastFetch) != DateText(now) ||
          SecondOfDay(*lastFetch) < kMorningCloses) {
        return true;
      }
      break;
    case SessionPhase::kNoSession:
    case SessionPhase::kBeforeOpen:
    case SessionPhase::kAfterClose:
      break;
  }
  const Text latest = LatestClosedDay(now, seen);
  if (*newestClosedDay >= latest) return false;
  if (lastFetch) {
    const Text fetchedDay = DateText(*lastFetch);
    if (fetchedDay > latest || (fetchedDay == latest && SecondOfDay(*lastFetch) >= kPublishedBy)) {
      return false;
    }
  }
  return true;
}

bool SecurityListNeedsFetch(const std::optional<long long>& fetchedAt, long long now) {
  if (!fetchedAt) return true;
  const ChinaTime today = ChinaTimeAt(now);
  const Text latestWeekday = IsWeekday(today) ? DateText(today) : WeekdayBefore(today);
  return ChinaDateOf(*fetchedAt) < latestWeekday;
}

}  // namespace zembrin::store
