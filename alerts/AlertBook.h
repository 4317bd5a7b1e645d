// SPDX-License-Identifier: GPL-3.0-or-later
// The alert rules and what each refresh of the watchlist makes of them. A rule fires when its
// line is crossed: its condition holds on a refresh that answered its code, and did not hold (or
// was not known) on the refresh before that answered it. It then rests for the cool-down and
// fires again only on a crossing seen after the rest. What a rule remembers of its condition
// belongs to one session day: each session starts unknown, so a line still crossed at the next
// open fires once that day, and today's flow is never compared with yesterday's.
//
// Never fires: a switched-off rule; a code the refresh left out (its last figures stand, and so
// does its remembered condition); figures that are not of the current trading session; a figure
// the quote lacks; a flow rule under a source without flow.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "alerts/AlertRule.h"
#include "pages/WatchList.h"

namespace zembrin::alerts {

// Whether figures stamped `quoteTime` are of the session that trades at `now` (unix seconds).
using SessionRule = std::function<bool(long long quoteTime, long long now)>;
// The rule made from one that says whether the market trades at a moment: both moments trade
// and fall on the same China date.
SessionRule CurrentSessionRule(std::function<bool(long long unixSeconds)> tradesAt);
// That rule over the market's own hours (MarketOpen), without the evidence of holidays that a
// window gathers from its answers: a window that has it builds its rule with CurrentSessionRule.
SessionRule MarketSessionRule();

inline constexpr long long kDefaultCoolDownSeconds = 30 * 60;

struct AlertSettings {
  long long coolDownSeconds = kDefaultCoolDownSeconds;
  SessionRule session;                                // none: every figure is of the session
  std::function<bool(std::string_view code)> listed;  // the listing; none: every code is listed
};

// Which source answered the refresh: the classic one has no flow in its quotes.
enum class AlertSource { kLive, kClassic };

// What the rules grid says of a rule, in the order it is decided.
enum class AlertState {
  kOff,          // switched off
  kNoFlow,       // a flow rule while the classic source is read
  kUnknownCode,  // the listing or the service does not know the code and no refresh has quoted it
  kWaiting,      // no refresh has answered for the code yet
  kClosed,       // the last figures are not of the current trading session
  kStale,        // the last refresh left the code out
  kNoFigure,     // the quote lacks the figure the rule reads
  kResting,      // fired, inside its cool-down
  kMet,          // the line is crossed (fired, or was already crossed)
  kWatching,     // the line is not crossed
};
// "已停用", "经典数据源无资金数据", "代码未知, 待刷新", ... (GBK).
const Text& StateText(AlertState state);

// A rule that fired.
struct AlertEvent {
  AlertId rule = 0;
  Text code;
  Text name;  // as the quote gave it (GBK)
  AlertKind kind = AlertKind::kPriceAbove;
  double threshold = 0;
  double figure = 0;  // what crossed the line: price, change %, main net in yuan
  long long at = 0;   // the figures' own time (the refresh's when the quote has none)
};

class AlertBook {
 public:
  explicit AlertBook(AlertSettings settings = {});

  // Adds a rule (an id is given when it has none) and returns its id; a rule whose id is in the
  // book already replaces that one.
  AlertId Add(AlertRule rule);
  // An edit by id: a rule whose code, kind or line changed starts over, unknown; false for an
  // id not in the book.
  bool Replace(const AlertRule& rule);
  bool Remove(AlertId id);
  bool SetEnabled(AlertId id, bool enabled);
  const AlertRule* Find(AlertId id) const;
  // In the order added.
  std::vector<AlertRule> Rules() const;
  std::size_t Size() const { return entries_.size(); }
  void SetCoolDown(long long seconds) { settings_.coolDownSeconds = seconds; }

  // One refresh: the batch answered for `asked` at `now` (unix seconds). Fired rules are
  // stamped (lastFired = now) and returned in the book's order.
  std::vector<AlertEvent> Check(const WatchBatch& batch, std::span<const Text> asked, long long now,
                                AlertSource source);

  AlertState StateOf(AlertId id, long long now, AlertSource source) const;

 private:
  enum class Seen { kNothing, kFresh, kStale, kUnknownCode, kClosed, kNoFigure };
  struct Memory {
    Seen seen = Seen::kNothing;
    bool answered = false;    // some refresh has quoted the code
    bool refused = false;     // the service said it does not know the code
    long long day = -1;       // the China date (days since 1970) of `met` and `sign`
    std::optional<bool> met;  // the condition on the last refresh that answered
    int sign = 0;             // a change of sign: the last non-zero sign of the main net
  };
  struct Entry {
    AlertRule rule;
    Memory memory;
  };

  Entry* EntryOf(AlertId id);
  const Entry* EntryOf(AlertId id) const;
  std::optional<AlertEvent> Look(Entry& entry, const WatchQuote& quote, long long now);
  bool Resting(const AlertRule& rule, long long now) const;

  AlertSettings settings_;
  std::vector<Entry> entries_;
  AlertId nextId_ = 1;
};

}  // namespace zembrin::alerts
