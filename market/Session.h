// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for whether the market trades today and now. China's exchanges trade on weekdays,
// China time: the call auction from 09:15, continuous trading 09:30-11:30 and 13:00-15:00. Their
// holidays (and the make-up working weekends, on which the exchanges stay shut) move every year,
// so no list of them is kept here: whether a day trades is read from the data, the own date of
// the newest quote or row an answer carried against today in China.
#pragma once

#include <optional>

#include "market/ChinaTime.h"
#include "text/Text.h"

namespace zembrin {

inline constexpr int kAuctionOpens = 9 * 3600 + 15 * 60;
inline constexpr int kMorningCloses = 11 * 3600 + 30 * 60;
inline constexpr int kAfternoonOpens = 13 * 3600;
inline constexpr int kSessionCloses = 15 * 3600;
// By then a trading day's quotes carry its date: the call auction has matched at 09:25.
inline constexpr int kQuotesDatedBy = 9 * 3600 + 30 * 60;

// What one answer of the services said about the day: the own date of the newest quote or row it
// carried ("2026-12-11"; empty when it carried none) and the moment it was read.
struct DayEvidence {
  Text newestDate;
  long long readAt = 0;
  bool operator==(const DayEvidence&) const = default;
};

// The evidence of an answer read at `readAt` whose newest figure is stamped `newestMoment`.
DayEvidence EvidenceAt(std::optional<long long> newestMoment, long long readAt);

// Whether `now`'s China day trades. An answer read that day that carried a figure dated that day
// says it does; one read from kQuotesDatedBy on whose newest figure is older says it does not (a
// holiday, or a make-up working weekend). Without such an answer (none yet, one of an earlier day,
// or one read before the quotes are dated) the day trades when it is a weekday: a holiday then
// counts as a session until the first answer after 09:30 shows otherwise, so the rules built on
// this may ask the services once too often, never too rarely.
bool TradesToday(const ChinaTime& now, const std::optional<DayEvidence>& seen = std::nullopt);

enum class SessionPhase {
  kNoSession,   // the day does not trade
  kBeforeOpen,  // before 09:15
  kMorning,     // 09:15:00-11:30:00, the call auction included: quotes move from 09:15
  kLunch,       // after 11:30:00, before 13:00:00
  kAfternoon,   // 13:00:00-15:00:00
  kAfterClose,  // after 15:00:00
};

SessionPhase PhaseAt(const ChinaTime& now, const std::optional<DayEvidence>& seen = std::nullopt);

// The market trades now: a trading day's morning or afternoon, both ends included so that the
// closing second's figures are read.
bool MarketOpen(const ChinaTime& now, const std::optional<DayEvidence>& seen = std::nullopt);

// A trading day from 15:00:00 on: its figures are what the store keeps of it.
bool DayEnded(const ChinaTime& now, const std::optional<DayEvidence>& seen = std::nullopt);

// The newest day whose session can have ended by `now`: today after 15:00:00 when today trades,
// otherwise the weekday before today (an earlier holiday is not known here).
Text LatestClosedDay(const ChinaTime& now, const std::optional<DayEvidence>& seen = std::nullopt);

}  // namespace zembrin
