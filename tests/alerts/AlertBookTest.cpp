// SPDX-License-Identifier: GPL-3.0-or-later
// The rules' check over a run of refreshes: every kind fires on its crossing and only then,
// rests for its cool-down, and stays quiet on stale, missing, refused or out-of-session figures.
#include <gtest/gtest.h>

#include "alerts/AlertBook.h"
#include "alerts/AlertText.h"
#include "tests/alerts/SessionHours.h"
#include "text/Gbk.h"

namespace zembrin::alerts {
namespace {

using testing::Friday;
using testing::TradesAt;

constexpr const char* kCode = "600519";

// Builds a quote whose only figure is the one the given kind reads, so each story's value reaches
// its rule and no other figure is set. Both price kinds read price, both change kinds read
// changePercent, the three main-net kinds read mainNet and both five-day kinds read mainNet5Day.
// The name is set so the events can be checked for it.
WatchQuote QuoteWith(AlertKind kind, double value, long long time) {
  WatchQuote quote;
  quote.code = kCode;
  quote.name = Gbk(u8"贵州茅台");
  quote.time = time;
  switch (kind) {
    case AlertKind::kPriceAbove:
    case AlertKind::kPriceBelow:
      quote.price = value;
      break;
    case AlertKind::kChangeAbove:
    case AlertKind::kChangeBelow:
      quote.changePercent = value;
      break;
    case AlertKind::kMainNetAbove:
    case AlertKind::kMainNetBelow:
    case AlertKind::kMainNetTurns:
      quote.mainNet = value;
      break;
    case AlertKind::kMainNet5DayAbove:
    case AlertKind::kMainNet5DayBelow:
      quote.mainNet5Day = value;
      break;
  }
  return quote;
}

// How one refresh answered for the rule's code.
enum class Answer { kQuoted, kNoFigure, kLeftOut, kFailed, kRefused };

// One refresh in a story: the figure quoted, whether exactly one event is expected from it, how
// the refresh answered, and how far the clock moves before it. The default gap of 10 seconds keeps
// steps inside the cool-down unless a step says otherwise.
struct Step {
  double value;
  bool fires;
  Answer answer = Answer::kQuoted;
  long long after = 10;  // seconds since the refresh before
};

// Turns a step into the batch Check receives. The braces fill the quotes, the codes the service
// refused, and the failed flag, in that order. kNoFigure keeps the quote but with no figures.
// kLeftOut answers without the code. kFailed marks the whole refresh as failed. kRefused falls
// through to the last return and lists kCode as refused.
WatchBatch BatchOf(AlertKind kind, const Step& step, long long now) {
  switch (step.answer) {
    case Answer::kQuoted:
      return {{QuoteWith(kind, step.value, now)}, {}, false};
    case Answer::kNoFigure: {
      WatchQuote bare = QuoteWith(kind, step.value, now);
      // Every figure is cleared, not just the one this kind reads, so the quote has nothing to
      // offer whichever kind the story uses.
      bare.price = bare.changePercent = bare.mainNet = bare.mainNet5Day = std::nullopt;
      return {{bare}, {}, false};
    }
    case Answer::kLeftOut:
      return {{}, {}, false};
    case Answer::kFailed:
      return {{}, {}, true};
    case Answer::kRefused:
      break;
  }
  // Reached only from kRefused, whose case breaks out of the switch.
  return {{}, {kCode}, false};
}

// A named rule on kCode, given by kind and threshold, with the refreshes played against it in
// order.
struct Story {
  const char* name;
  AlertKind kind;
  double threshold;
  std::vector<Step> steps;
};

// Built once, in a function-local static, and handed out by reference to the loop below.
const std::vector<Story>& Stories() {
  using K = AlertKind;
  const Answer out = Answer::kLeftOut;
  static const std::vector<Story> stories = {
      // Every kind: the refresh that reaches the line fires, the ones that stay there do not.
      {"price at or above", K::kPriceAbove, 10, {{9.99, false}, {10, true}, {10.2, false}}},
      {"price at or below", K::kPriceBelow, 10, {{10.01, false}, {10, true}, {9, false}}},
      {"change above", K::kChangeAbove, 5, {{4.99, false}, {5.01, true}, {6, false}}},
      {"change below", K::kChangeBelow, -3, {{-2, false}, {-3.5, true}, {-4, false}}},
      {"main net above", K::kMainNetAbove, 1e7, {{9e6, false}, {1.1e7, true}, {1.2e7, false}}},
      {"main net below", K::kMainNetBelow, -2e6, {{-1e6, false}, {-3e6, true}, {-2.5e6, false}}},
      {"main net turns, zero is no side",
       K::kMainNetTurns,
       0,
       {{-5e5, false},
        {-1e5, false},
        {0, false},
        {3e5, true},
        {4e5, false},
        {-1, true, Answer::kQuoted, 1800}}},
      {"five-day main above",
       K::kMainNet5DayAbove,
       1e8,
       {{5e7, false}, {1.5e8, true}, {2e8, false}}},
      {"five-day main below",
       K::kMainNet5DayBelow,
       -1e8,
       {{0, false}, {-1.5e8, true}, {-1.2e8, false}}},
      // Falling away from the line fires nothing.
      {"leaving the line", K::kPriceAbove, 10, {{9, false}, {11, true}, {9, false}, {8, false}}},
      {"never reached", K::kMainNetAbove, 1e7, {{1e6, false}, {2e6, false}, {9.9e6, false}}},
      // Unknown before counts as not crossed: a line already crossed at the first look fires.
      {"crossed at the first look", K::kPriceAbove, 10, {{11, true}, {12, false}}},
      {"a turn needs a side before it", K::kMainNetTurns, 0, {{3e5, false}, {-3e5, true}}},
      // The cool-down swallows a crossing inside it; after it only a new crossing fires.
      {"a crossing inside the cool-down",
       K::kPriceAbove,
       10,
       {{11, true},
        {9, false, Answer::kQuoted, 60},
        {11, false, Answer::kQuoted, 60},
        {11, false, Answer::kQuoted, 1800},
        {9, false},
        {11, true}}},
      {"a crossing just after the cool-down",
       K::kPriceBelow,
       10,
       {{9, true}, {11, false, Answer::kQuoted, 1790}, {9, true, Answer::kQuoted, 10}}},
      {"a crossing a second before the cool-down ends",
       K::kPriceBelow,
       10,
       {{9, true}, {11, false, Answer::kQuoted, 1790}, {9, false, Answer::kQuoted, 9}}},
      // Stale, missing and refused figures fire nothing and leave the condition as it was.
      {"left out while crossed, then still crossed",
       K::kPriceAbove,
       10,
       {{11, true}, {0, false, out, 3600}, {12, false}}},
      {"left out, then crossed", K::kPriceAbove, 10, {{9, false}, {0, false, out}, {11, true}}},
      {"a failed refresh",
       K::kMainNetAbove,
       1e7,
       {{1e6, false}, {0, false, Answer::kFailed}, {2e7, true}}},
      {"the quote lacks the figure",
       K::kChangeAbove,
       5,
       {{1, false}, {9, false, Answer::kNoFigure}, {9, true}}},
      {"the service does not know the code",
       K::kPriceAbove,
       10,
       {{11, false, Answer::kRefused}, {11, true}}},
  };
  return stories;
}

// Each story gets a fresh AlertBook, so no crossing, side or cool-down carries from one story into
// the next. The stories place the cool-down edge at 1800 seconds after a firing. In "just after",
// the firing at t is followed by t+1790 and then t+1800, which fires. In "a second before", the
// last step lands at t+1799, which stays quiet. The last step of the turn story comes 10+1800
// seconds after its firing, so it fires.
TEST(AlertCheck, FiresOncePerCrossing) {
  for (const Story& run : Stories()) {
    SCOPED_TRACE(run.name);
    AlertBook book;
    // Id 0 asks the book to choose one, and the chosen id comes back. The braces give id, code,
    // kind and threshold.
    const AlertId id = book.Add({0, kCode, run.kind, run.threshold});
    long long now = Friday(10, 0);
    int at = 0;
    for (const Step& step : run.steps) {
      // Tags each failure with the step's index as well as the story's name.
      SCOPED_TRACE(at++);
      now += step.after;
      // Every refresh asks for kCode, so a left-out answer is one that omitted a code it was asked
      // for.
      const std::vector<Text> asked = {kCode};
      const std::vector<AlertEvent> events =
          book.Check(BatchOf(run.kind, step, now), asked, now, AlertSource::kLive);
      // An ASSERT failure returns from the whole test body, so the stories after a miscounted step
      // are not run.
      ASSERT_EQ(events.size(), step.fires ? 1u : 0u);
      if (!step.fires) continue;
      EXPECT_EQ(events[0].rule, id);
      EXPECT_EQ(events[0].kind, run.kind);
      // The figures are compared exactly, so the event must carry the quoted figure unaltered.
      EXPECT_EQ(events[0].figure, step.value);
      EXPECT_EQ(events[0].at, now);
      EXPECT_EQ(events[0].name, Gbk(u8"贵州茅台"));
      // lastFired is what the cool-down is measured from, so it must be moved to the firing
      // refresh.
      EXPECT_EQ(book.Find(id)->lastFired, now);
    }
  }
}

// A book with the default cool-down and a session rule built from TradesAt. Its third option
// treats every code except "920999" as one the listing knows, which the unknown-code test relies
// on.
class Book : public ::testing::Test {
 protected:
  // Every refresh asks for the fixture's current codes and is never marked failed. The refused
  // codes are passed in only when a test gives them.
  std::vector<AlertEvent> Refresh(std::vector<WatchQuote> quotes, long long now,
                                  AlertSource source = AlertSource::kLive,
                                  std::vector<Text> unknown = {}) {
    // The codes are read when Refresh is called, so a test can change codes before it refreshes.
    std::vector<Text> asked = codes;
    return book.Check({std::move(quotes), std::move(unknown), false}, asked, now, source);
  }
  AlertState State(AlertId id, long long now, AlertSource source = AlertSource::kLive) const {
    return book.StateOf(id, now, source);
  }

  std::vector<Text> codes = {"600519", "000001"};
  AlertBook book{{kDefaultCoolDownSeconds, CurrentSessionRule(&TradesAt),
                  [](std::string_view code) { return code != "920999"; }}};
};

// Sets only price and mainNet, so any change or five-day rule sees no figure in this quote.
WatchQuote Priced(const char* code, double price, double mainNet, long long time) {
  WatchQuote quote;
  quote.code = code;
  quote.price = price;
  quote.mainNet = mainNet;
  quote.time = time;
  return quote;
}

// The rows run in order against one book and one rule. The first three rows leave the rule
// unchecked: at 09:00 the market is not open, at 09:31 the quote is still Thursday's, and at 12:00
// it is the lunch break. So the fourth row is a first look at a crossed line, and it fires.
TEST_F(Book, OnlyFiguresOfTheCurrentSessionAreChecked) {
  const AlertId id = book.Add({0, "600519", AlertKind::kPriceAbove, 10});
  // The same wall time as Friday's close, one day (86400 s) earlier.
  const long long thursdayClose = Friday(15, 0) - 86400;
  const struct {
    const char* name;
    long long quoteTime;
    long long now;
    bool fires;
    AlertState state;
  } cases[] = {
      {"before the open, yesterday's close", thursdayClose, Friday(9, 0), false,
       AlertState::kClosed},
      {"in the session, yesterday's figures still", thursdayClose, Friday(9, 31), false,
       AlertState::kClosed},
      {"the lunch break", Friday(11, 30), Friday(12, 0), false, AlertState::kClosed},
      {"in the session, its own figures", Friday(13, 5), Friday(13, 5, 3), true,
       AlertState::kResting},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Refresh({Priced("600519", 11, 0, row.quoteTime)}, row.now).size(),
              row.fires ? 1u : 0u);
    EXPECT_EQ(State(id, row.now), row.state);
  }
  // Past the cool-down and still crossed: nothing more today.
  EXPECT_TRUE(Refresh({Priced("600519", 11, 0, Friday(14, 0))}, Friday(14, 0)).empty());
  EXPECT_EQ(State(id, Friday(14, 0)), AlertState::kMet);
}

TEST_F(Book, EachSessionStartsUnknown) {
  const AlertId above = book.Add({0, "600519", AlertKind::kMainNetAbove, 1e7});
  const AlertId turns = book.Add({0, "600519", AlertKind::kMainNetTurns, 0});
  // Friday 09:35 plus three days is Monday 09:35, inside the Monday morning session of TradesAt.
  const long long monday = Friday(9, 35) + 3 * 86400;
  // Only the above rule fires. The turn rule has no earlier sign in this session, so its first
  // reading cannot be a turn.
  EXPECT_EQ(Refresh({Priced("600519", 11, 2e7, Friday(14, 0))}, Friday(14, 0)).size(), 1u);
  // Monday's flow starts again from nothing: the line crossed again fires again, and Monday's
  // first sign is not a turn from Friday's.
  const std::vector<AlertEvent> events = Refresh({Priced("600519", 11, -3e7, monday)}, monday);
  EXPECT_TRUE(events.empty());
  // A flow of 1.5e7 crosses 1e7 again, and the sign goes from minus to plus, so both rules fire.
  // The events are expected in the order the rules were added.
  const std::vector<AlertEvent> later =
      Refresh({Priced("600519", 11, 1.5e7, monday + 600)}, monday + 600);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0].rule, above);
  EXPECT_EQ(later[1].rule, turns);
}

TEST_F(Book, FlowRulesUnderTheClassicSourceSaySoAndNeverFire) {
  const AlertId flow = book.Add({0, "600519", AlertKind::kMainNetAbove, 1e7});
  const AlertId turns = book.Add({0, "600519", AlertKind::kMainNetTurns, 0});
  const AlertId price = book.Add({0, "600519", AlertKind::kPriceAbove, 10});
  const long long now = Friday(10, 0);
  // The classic source reports the flow rules as having no flow data, instead of waiting for it.
  EXPECT_EQ(StateText(State(flow, now, AlertSource::kClassic)), Gbk(u8"经典数据源无资金数据"));
  EXPECT_EQ(State(turns, now, AlertSource::kClassic), AlertState::kNoFlow);
  const std::vector<AlertEvent> events =
      Refresh({Priced("600519", 11, 2e7, now)}, now, AlertSource::kClassic);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].rule, price);
  EXPECT_EQ(State(flow, now, AlertSource::kClassic), AlertState::kNoFlow);
  // Back in the live source the flow rule looks for itself.
  EXPECT_EQ(State(flow, now, AlertSource::kLive), AlertState::kWaiting);
  // The single event is the flow rule's first look at a crossed line. The price rule is resting 10
  // s after its firing, and the turn rule has no earlier live sign.
  EXPECT_EQ(Refresh({Priced("600519", 11, 2e7, now + 10)}, now + 10).size(), 1u);
}

TEST_F(Book, ACodeTheListingDoesNotKnowIsUnknownUntilARefreshQuotesIt) {
  // "920999" is the one code the fixture's listing check refuses.
  codes = {"920999", "600519"};
  const AlertId fresh = book.Add({0, "920999", AlertKind::kPriceAbove, 10});
  const AlertId refused = book.Add({0, "600519", AlertKind::kPriceBelow, 10});
  const AlertId unasked = book.Add({0, "000002", AlertKind::kPriceBelow, 10});
  const long long now = Friday(10, 0);
  // Refused by the listing before any refresh has run.
  EXPECT_EQ(State(fresh, now), AlertState::kUnknownCode);
  EXPECT_EQ(StateText(AlertState::kUnknownCode), Gbk(u8"代码未知, 待刷新"));
  // "000002" is not among the asked codes, so no refresh answers for it and it simply waits.
  EXPECT_EQ(State(unasked, now), AlertState::kWaiting);
  // The service refuses 600519, and the answer carries no quotes at all.
  Refresh({}, now, AlertSource::kLive, {"600519"});
  EXPECT_EQ(State(fresh, now), AlertState::kUnknownCode);  // left out of an answer: not known
  // A code the service refuses counts as unknown even though the listing knows it.
  EXPECT_EQ(State(refused, now), AlertState::kUnknownCode);
  // A real quote makes the code known, and 12 over the line of 10 fires at once.
  EXPECT_EQ(Refresh({Priced("920999", 12, 0, now + 10)}, now + 10).size(), 1u);
  EXPECT_EQ(State(fresh, now + 10), AlertState::kResting);
  EXPECT_EQ(State(unasked, now + 10), AlertState::kWaiting);
}

TEST_F(Book, TheGridSaysWhereEachRuleStands) {
  const AlertId id = book.Add({0, "600519", AlertKind::kPriceAbove, 10});
  const AlertId other = book.Add({0, "000001", AlertKind::kChangeAbove, 5});
  long long now = Friday(10, 0);
  EXPECT_EQ(State(id, now), AlertState::kWaiting);
  // This quote has no changePercent, so the change rule on 000001 is shown as having no figure.
  WatchQuote noChange = Priced("000001", 5, 0, now);
  Refresh({Priced("600519", 9, 0, now), noChange}, now);
  EXPECT_EQ(State(id, now), AlertState::kWatching);
  EXPECT_EQ(State(other, now), AlertState::kNoFigure);
  now += 10;
  // This refresh leaves 000001 out, so the change rule's last figure is stale.
  Refresh({Priced("600519", 11, 0, now)}, now);
  EXPECT_EQ(State(id, now), AlertState::kResting);
  // Resting ends exactly at the full cool-down. After that the line, still crossed, is shown as
  // met.
  EXPECT_EQ(State(id, now + kDefaultCoolDownSeconds), AlertState::kMet);
  EXPECT_EQ(State(other, now), AlertState::kStale);
  EXPECT_TRUE(book.SetEnabled(id, false));
  EXPECT_EQ(State(id, now), AlertState::kOff);
  EXPECT_TRUE(Refresh({Priced("600519", 9, 0, now + 1)}, now + 1).empty());
  // An id the book does not hold is reported as not found.
  EXPECT_FALSE(book.SetEnabled(12345, true));
}

TEST_F(Book, ASwitchedOffRuleIsKeptAndWatchesAfreshWhenSwitchedOn) {
  const long long now = Friday(10, 0);
  // The fifth field, false, adds the rule switched off.
  const AlertId id = book.Add({0, "600519", AlertKind::kPriceAbove, 10, false});
  EXPECT_TRUE(Refresh({Priced("600519", 11, 0, now)}, now).empty());
  ASSERT_NE(book.Find(id), nullptr);
  book.SetEnabled(id, true);
  // Switching the rule on starts it from unknown, so a price already over 10 fires as a first
  // look.
  EXPECT_EQ(Refresh({Priced("600519", 11, 0, now + 10)}, now + 10).size(), 1u);
  // Moving the line starts over too; the cool-down stays with the rule.
  AlertRule moved = *book.Find(id);
  moved.threshold = 10.5;
  EXPECT_TRUE(book.Replace(moved));
  // The new line starts the rule over, but lastFired is still now+10, so this first look is
  // swallowed by the cool-down.
  EXPECT_TRUE(Refresh({Priced("600519", 11, 0, now + 20)}, now + 20).empty());
  // This is 1890 s after the firing, past the cool-down. It still does not fire, because the line
  // was already seen crossed at now+20.
  EXPECT_EQ(Refresh({Priced("600519", 11, 0, now + 1900)}, now + 1900).size(), 0u);
  moved.threshold = 10.8;
  moved.lastFired = 0;
  book.Replace(moved);
  // With lastFired cleared and the line moved, the first look at a crossed line fires straight
  // away.
  EXPECT_EQ(Refresh({Priced("600519", 11, 0, now + 1910)}, now + 1910).size(), 1u);
  EXPECT_TRUE(book.Remove(id));
  EXPECT_FALSE(book.Remove(id));
  EXPECT_EQ(book.Size(), 0u);
}

TEST_F(Book, AKeptRuleRestsThroughARestartAndKeepsItsId) {
  const long long now = Friday(10, 0);
  // A rule stored with id 41 that last fired 60 s ago. The book keeps that id and takes that
  // firing time for its cool-down.
  const AlertId kept = book.Add({41, "600519", AlertKind::kPriceAbove, 10, true, now - 60});
  EXPECT_EQ(kept, 41);
  // A chosen id is one past the highest id held.
  EXPECT_EQ(book.Add({0, "000001", AlertKind::kPriceAbove, 10}), 42);
  EXPECT_TRUE(Refresh({Priced("600519", 11, 0, now)}, now).empty());
  EXPECT_EQ(State(kept, now), AlertState::kResting);
  // The same id again replaces the rule rather than doubling it.
  book.Add({41, "600519", AlertKind::kPriceBelow, 10});
  EXPECT_EQ(book.Size(), 2u);
  EXPECT_EQ(book.Find(41)->kind, AlertKind::kPriceBelow);
  book.SetCoolDown(30);
  // Replacing rule 41 leaves it first in Rules(), ahead of 42.
  EXPECT_EQ(book.Rules().front().id, 41);
}

// In these messages the prices show two decimals, and a change of −3.456 rounds to −3.46. Amounts
// are written in units of 1e4 or 1e8 (1.234e7 reads as 1234.00, −2.5e8 as −2.50), while thresholds
// drop trailing zeros. A turn states its new direction with the amount. An event with an empty
// name has the code alone as its title. The time is the event's China clock time.
TEST(AlertMessage, SaysTheRuleTheFigureAndItsTime) {
  const long long at = Friday(10, 31, 5);
  const struct {
    AlertEvent event;
    const char8_t* title;
    const char8_t* body;
  } cases[] = {
      {{1, "600519", Gbk(u8"贵州茅台"), AlertKind::kPriceAbove, 1800, 1805.2, at},
       u8"600519 贵州茅台",
       u8"现价高于 1800.00: 现价 1805.20, 10:31:05"},
      {{1, "000001", "", AlertKind::kChangeBelow, -3, -3.456, at},
       u8"000001",
       u8"涨幅低于 -3%: 涨幅 -3.46%, 10:31:05"},
      {{1, "000001", "", AlertKind::kMainNetAbove, 1e7, 1.234e7, at},
       u8"000001",
       u8"主力净流入高于 1000万: 主力净流入 1234.00万, 10:31:05"},
      {{1, "000001", "", AlertKind::kMainNet5DayBelow, -1.5e8, -2.5e8, at},
       u8"000001",
       u8"5日主力净流入低于 -1.5亿: 5日主力净流入 -2.50亿, 10:31:05"},
      {{1, "000001", "", AlertKind::kMainNetTurns, 0, 352000, at},
       u8"000001",
       u8"主力净流入转向: 转为流入 35.20万, 10:31:05"},
  };
  for (const auto& row : cases) {
    // Cast so the trace shows the UTF-8 text rather than a pointer.
    SCOPED_TRACE(reinterpret_cast<const char*>(row.body));
    EXPECT_EQ(AlertTitle(row.event), Gbk(row.title));
    EXPECT_EQ(AlertBody(row.event), Gbk(row.body));
  }
}

}  // namespace
}  // namespace zembrin::alerts
