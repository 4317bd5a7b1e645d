// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertBook.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "market/Session.h"
#include "text/Gbk.h"

namespace zembrin::alerts {
namespace {

// Keeps the alert rules in the order added, each with a Memory of what refreshes have shown for
// it, and turns each watchlist refresh into fired events. Check sorts each enabled rule's code
// into refused, quoted, or asked but missing. It hands quoted ones to Look, which applies the
// session rule, resets the memory on a new China day, and fires on a crossing outside the
// cool-down. StateOf reads the memory the last Check left. Add, Replace and SetEnabled decide
// whether an edit keeps or clears that memory.
constexpr long long kChinaOffsetSeconds = 8 * 3600;
constexpr long long kDaySeconds = 86400;

// Days since 1970 in UTC+8, floored rather than truncated: a time of -28801 shifts to -1, whose
// quotient is 0 with remainder -1, so it lands on day -1 and not day 0.
long long ChinaDay(long long unixSeconds) {
  const long long shifted = unixSeconds + kChinaOffsetSeconds;
  return shifted / kDaySeconds - (shifted % kDaySeconds < 0 ? 1 : 0);
}

// Both five-day kinds leave the switch and reach the final return.
Figure FigureFor(AlertKind kind, const WatchQuote& quote) {
  switch (kind) {
    case AlertKind::kPriceAbove:
    case AlertKind::kPriceBelow:
      return quote.price;
    case AlertKind::kChangeAbove:
    case AlertKind::kChangeBelow:
      return quote.changePercent;
    case AlertKind::kMainNetAbove:
    case AlertKind::kMainNetBelow:
    case AlertKind::kMainNetTurns:
      return quote.mainNet;
    case AlertKind::kMainNet5DayAbove:
    case AlertKind::kMainNet5DayBelow:
      break;
  }
  return quote.mainNet5Day;
}

bool IsAbove(AlertKind kind) {
  return kind == AlertKind::kPriceAbove || kind == AlertKind::kChangeAbove ||
         kind == AlertKind::kMainNetAbove || kind == AlertKind::kMainNet5DayAbove;
}

int SignOf(double value) {
  return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

}  // namespace

// Both moments must trade and share a China day, so yesterday's quote read during today's session
// is out of session.
SessionRule CurrentSessionRule(std::function<bool(long long unixSeconds)> tradesAt) {
  return [tradesAt = std::move(tradesAt)](long long quoteTime, long long now) {
    return ChinaDay(quoteTime) == ChinaDay(now) && tradesAt(quoteTime) && tradesAt(now);
  };
}

SessionRule MarketSessionRule() {
  return CurrentSessionRule(
      [](long long unixSeconds) { return MarketOpen(ChinaTimeAt(unixSeconds)); });
}

const Text& StateText(AlertState state) {
  switch (state) {
    case AlertState::kOff:
      return Gbk(u8"已停用");
    case AlertState::kNoFlow:
      return Gbk(u8"经典数据源无资金数据");
    case AlertState::kUnknownCode:
      return Gbk(u8"代码未知, 待刷新");
    case AlertState::kWaiting:
      return Gbk(u8"等待刷新");
    case AlertState::kClosed:
      return Gbk(u8"非交易时段");
    case AlertState::kStale:
      return Gbk(u8"数据未更新");
    case AlertState::kNoFigure:
      return Gbk(u8"无此数据");
    case AlertState::kResting:
      return Gbk(u8"冷却中");
    case AlertState::kMet:
      return Gbk(u8"已达到");
    case AlertState::kWatching:
      break;
  }
  return Gbk(u8"监视中");
}

AlertBook::AlertBook(AlertSettings settings) : settings_(std::move(settings)) {}

// The pointer is into entries_, so a later push_back or erase can leave it dangling.
AlertBook::Entry* AlertBook::EntryOf(AlertId id) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [id](const Entry& entry) { return entry.rule.id == id; });
  return found == entries_.end() ? nullptr : &*found;
}

const AlertBook::Entry* AlertBook::EntryOf(AlertId id) const {
  return const_cast<AlertBook*>(this)->EntryOf(id);
}

// An id of 0 takes nextId_, which then moves past the id used: after a rule with id 40, the next
// given id is 41. A repeated id overwrites the whole entry, memory included.
AlertId AlertBook::Add(AlertRule rule) {
  if (rule.id == 0) rule.id = nextId_;
  nextId_ = std::max(nextId_, rule.id + 1);
  if (Entry* entry = EntryOf(rule.id)) {
    *entry = Entry{std::move(rule), {}};
    return entry->rule.id;
  }
  entries_.push_back(Entry{std::move(rule), {}});
  return entries_.back().rule.id;
}

bool AlertBook::Replace(const AlertRule& rule) {
  Entry* entry = EntryOf(rule.id);
  if (entry == nullptr) return false;
  // old refers into the entry, so fresh must be worked out before the assignment below overwrites
  // it. Switching a rule off, or changing only lastFired, keeps its memory.
  const AlertRule& old = entry->rule;
  // Switched back on, the rule watches afresh: what it remembered is from before it rested.
  const bool fresh = old.code != rule.code || old.kind != rule.kind ||
                     old.threshold != rule.threshold || (rule.enabled && !old.enabled);
  entry->rule = rule;
  if (fresh) entry->memory = {};
  return true;
}

bool AlertBook::Remove(AlertId id) {
  const auto kept = std::remove_if(entries_.begin(), entries_.end(),
                                   [id](const Entry& entry) { return entry.rule.id == id; });
  const bool removed = kept != entries_.end();
  entries_.erase(kept, entries_.end());
  return removed;
}

bool AlertBook::SetEnabled(AlertId id, bool enabled) {
  const Entry* entry = EntryOf(id);
  if (entry == nullptr) return false;
  AlertRule rule = entry->rule;
  rule.enabled = enabled;
  return Replace(rule);
}

const AlertRule* AlertBook::Find(AlertId id) const {
  const Entry* entry = EntryOf(id);
  return entry == nullptr ? nullptr : &entry->rule;
}

std::vector<AlertRule> AlertBook::Rules() const {
  std::vector<AlertRule> rules;
  rules.reserve(entries_.size());
  for (const Entry& entry : entries_) rules.push_back(entry.rule);
  return rules;
}

// A lastFired of 0 means never fired. With a cool-down of 1800 and lastFired 1000, the rule rests
// for now from 1000 to 2799 and is free at 2800.
bool AlertBook::Resting(const AlertRule& rule, long long now) const {
  // A clock set back leaves no rule resting for the difference.
  return rule.lastFired > 0 && now >= rule.lastFired &&
         now - rule.lastFired < settings_.coolDownSeconds;
}

std::vector<AlertEvent> AlertBook::Check(const WatchBatch& batch, std::span<const Text> asked,
                                         long long now, AlertSource source) {
  // The map and sets hold views into batch and asked, so they are valid only during this call.
  std::unordered_map<std::string_view, const WatchQuote*> quoted;
  quoted.reserve(batch.quotes.size());
  for (const WatchQuote& quote : batch.quotes) quoted.emplace(quote.code, &quote);
  const std::unordered_set<std::string_view> wasAsked(asked.begin(), asked.end());
  const std::unordered_set<std::string_view> refused(batch.unknown.begin(), batch.unknown.end());
  std::vector<AlertEvent> events;
  for (Entry& entry : entries_) {
    const AlertRule& rule = entry.rule;
    if (!rule.enabled || (source == AlertSource::kClassic && NeedsFlow(rule.kind))) continue;
    Memory& memory = entry.memory;
    // A refusal outranks a quote of the same code. A code that is neither refused, quoted nor
    // asked keeps its memory as it was.
    if (refused.contains(rule.code)) {
      memory.refused = true;
      memory.seen = Seen::kUnknownCode;
    } else if (const auto found = quoted.find(rule.code); found != quoted.end()) {
      memory.answered = true;
      memory.refused = false;
      if (std::optional<AlertEvent> event = Look(entry, *found->second, now)) {
        events.push_back(std::move(*event));
      }
    } else if (wasAsked.contains(rule.code)) {
      // A failed request says nothing of a code never quoted; one quoted before goes stale.
      if (memory.answered) {
        memory.seen = Seen::kStale;
      } else if (!batch.failed) {
        memory.seen = Seen::kUnknownCode;
      }
    }
  }
  return events;
}

std::optional<AlertEvent> AlertBook::Look(Entry& entry, const WatchQuote& quote, long long now) {
  AlertRule& rule = entry.rule;
  Memory& memory = entry.memory;
  const long long at = quote.time.value_or(now);
  // The session test comes before the day reset, so an out-of-session quote, such as yesterday's
  // read after midnight, neither moves memory.day nor clears the condition.
  if (settings_.session && !settings_.session(at, now)) {
    memory.seen = Seen::kClosed;
    return std::nullopt;
  }
  // A new China day forgets the condition and the sign, so a line still crossed at the first
  // in-session quote of the day fires once.
  if (const long long day = ChinaDay(at); day != memory.day) {
    memory.day = day;
    memory.met.reset();
    memory.sign = 0;
  }
  const Figure figure = FigureFor(rule.kind, quote);
  // A missing or non-finite figure leaves met and sign alone, so the next good figure is compared
  // with the last good one.
  if (!figure || !std::isfinite(*figure)) {
    memory.seen = Seen::kNoFigure;
    return std::nullopt;
  }
  memory.seen = Seen::kFresh;
  bool crossed = false;
  if (rule.kind == AlertKind::kMainNetTurns) {
    // Zero is no side: the sign before it still stands.
    const int sign = SignOf(*figure);
    // Example: main net +5, then 0, then -3. The 0 keeps sign at 1, and -3 is a turn. The first
    // non-zero sign of a day never fires, as memory.sign is still 0.
    crossed = sign != 0 && memory.sign != 0 && sign != memory.sign;
    if (sign != 0) memory.sign = sign;
    memory.met = crossed;
  } else {
    const bool holds = IsAbove(rule.kind) ? *figure >= rule.threshold : *figure <= rule.threshold;
    // An unknown met counts as not held. For kPriceAbove at 10 over prices 9.8, 10.2, 10.5, 9.9,
    // 10.1, the line is crossed at 10.2 and again at 10.1, but not at 10.5.
    crossed = holds && memory.met != true;
    memory.met = holds;
  }
  // A crossing inside the cool-down is used up: met is already true, so a condition that still
  // holds does not fire when the rest ends.
  if (!crossed || Resting(rule, now)) return std::nullopt;
  rule.lastFired = now;
  return AlertEvent{rule.id, rule.code, quote.name, rule.kind, rule.threshold, *figure, at};
}

// The checks run in the enum's order, and an id not in the book reads as waiting. The listing is
// asked only while no refresh has quoted the code, so a quote outweighs a listing that lacks it.
AlertState AlertBook::StateOf(AlertId id, long long now, AlertSource source) const {
  const Entry* entry = EntryOf(id);
  if (entry == nullptr) return AlertState::kWaiting;
  const AlertRule& rule = entry->rule;
  const Memory& memory = entry->memory;
  if (!rule.enabled) return AlertState::kOff;
  if (source == AlertSource::kClassic && NeedsFlow(rule.kind)) return AlertState::kNoFlow;
  if (memory.refused || (!memory.answered && settings_.listed && !settings_.listed(rule.code))) {
    return AlertState::kUnknownCode;
  }
  switch (memory.seen) {
    case Seen::kNothing:
      return AlertState::kWaiting;
    case Seen::kUnknownCode:
      return AlertState::kUnknownCode;
    case Seen::kClosed:
      return AlertState::kClosed;
    case Seen::kStale:
      return AlertState::kStale;
    case Seen::kNoFigure:
      return AlertState::kNoFigure;
    case Seen::kFresh:
      break;
  }
  if (Resting(rule, now)) return AlertState::kResting;
  return memory.met == true ? AlertState::kMet : AlertState::kWatching;
}

}  // namespace zembrin::alerts
