// SPDX-License-Identifier: GPL-3.0-or-later
// The pacing of live requests per host, on a clock the test moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "live/HostPacer.h"

namespace zembrin::live {
namespace {

using Millis = HostPacer::Millis;

// One step of a timeline: at `now`, do `action` on `host`; `expected` is the wait Reserve
// gives, the slot that Release gives back, or the back-off left for the other actions.
enum class Action { kReserve, kRelease, kFail, kSucceed };
// Drives HostPacer through scripted timelines on a clock the test sets, so every wait, back-off
// and rest is an exact number of milliseconds. Reserve books a host's slots at least a spacing
// apart, and Release hands a slot back. Failures add a doubling pause that a success clears, and
// repeated dropped connections trip a breaker that rests the host. A Random callable supplies the
// jitter, and MarkSent holds the next send back from when a request really went out. Each host's
// state is its own.
struct Step {
  Millis now;
  Action action;
  const char* host;
  Millis expected;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

TEST(HostPacer, FollowsEveryTimeline) {
  // Reserve returns the wait from `now` to the slot it books. A burst at 0 gets waits of 0, 1000
  // and 2000, and a request at 500 joins the end of that queue at 3000, a wait of 2500.
  const Case cases[] = {
      {"first request goes at once", {{5000, Action::kReserve, "a", 0}}},
      {"a burst is queued a second apart",
       {{0, Action::kReserve, "a", 0},
        {0, Action::kReserve, "a", 1000},
        {0, Action::kReserve, "a", 2000},
        {500, Action::kReserve, "a", 2500}}},
      {"hosts are paced apart",
       {{0, Action::kReserve, "a", 0},
        {0, Action::kReserve, "b", 0},
        {10, Action::kReserve, "a", 990}}},
      {"a second later no wait", {{0, Action::kReserve, "a", 0}, {1000, Action::kReserve, "a", 0}}},
      {"failures back off 2 4 8 ... 60 s",
       {{0, Action::kFail, "a", 2000},
        {0, Action::kReserve, "a", 2000},
        {2000, Action::kFail, "a", 4000},
        {2000, Action::kReserve, "a", 4000},
        {6000, Action::kFail, "a", 8000},
        {6000, Action::kFail, "a", 16000},
        {6000, Action::kFail, "a", 32000},
        {6000, Action::kFail, "a", 60000},
        {6000, Action::kFail, "a", 60000},
        {6000, Action::kReserve, "a", 60000},
        {6000, Action::kReserve, "a", 61000}}},
      {"failure of one host leaves the other",
       {{0, Action::kFail, "a", 2000}, {0, Action::kReserve, "b", 0}}},
      {"success ends the pause and the doubling",
       {{0, Action::kFail, "a", 2000},
        {0, Action::kFail, "a", 4000},
        {1000, Action::kSucceed, "a", 0},
        {1000, Action::kReserve, "a", 0},
        {5000, Action::kFail, "a", 2000}}},
      {"the pause counts down",
       {{0, Action::kFail, "a", 2000},
        {1500, Action::kSucceed, "b", 0},
        {1500, Action::kReserve, "a", 500}}},
      {"success of an unknown host is nothing", {{0, Action::kSucceed, "z", 0}}},
      {"a slot given back goes to the next request",
       {{0, Action::kReserve, "a", 0},
        {0, Action::kReserve, "a", 1000},
        {100, Action::kRelease, "a", 1000},
        {100, Action::kReserve, "a", 900}}},
      {"a gap left by a slot given back is filled before the end of the queue",
       {{0, Action::kReserve, "a", 0},
        {0, Action::kReserve, "a", 1000},
        {0, Action::kReserve, "a", 2000},
        {0, Action::kRelease, "a", 1000},
        {0, Action::kReserve, "a", 1000},
        {0, Action::kReserve, "a", 3000}}},
      {"giving back a slot never booked changes nothing",
       {{0, Action::kReserve, "a", 0},
        {0, Action::kRelease, "a", 500},
        {0, Action::kRelease, "b", 0},
        {0, Action::kReserve, "a", 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostPacer pacer;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE(i);
      switch (step.action) {
        case Action::kReserve:
          EXPECT_EQ(pacer.Reserve(step.host, step.now), step.expected);
          break;
        case Action::kRelease:
          // Release takes the slot's own time, which is now plus the wait Reserve gave. A freed
          // slot goes to the next Reserve ahead of the queue's end, so with slots 0, 1000 and 2000
          // and 1000 given back, the next two requests book 1000 and 3000. A time never booked, or
          // a host never seen, changes nothing.
          pacer.Release(step.host, step.expected);
          break;
        case Action::kFail:
          // Each failure sets the pause from `now` to double the last one: it starts at 2000 and
          // is capped at 60000 (2, 4, 8, 16, 32, then 60 s). Reserve waits at least until the
          // pause ends, so at 6000 under a 60000 pause the next two requests wait 60000 and 61000.
          pacer.RecordFailure(step.host, step.now);
          EXPECT_EQ(pacer.BackOffLeft(step.host, step.now), step.expected);
          break;
        case Action::kSucceed:
          // A success clears the pause and restarts the doubling, so the next failure pauses 2000
          // again. A success for a host never seen leaves that host with no pause.
          pacer.RecordSuccess(step.host);
          EXPECT_EQ(pacer.BackOffLeft(step.host, step.now), step.expected);
          break;
      }
    }
  }
}

TEST(HostPacer, ManyFailuresNeverOverflowThePause) {
  HostPacer pacer;
  // Two seconds doubled a thousand times is far beyond any Millis value, yet the pause must still
  // read as exactly the cap.
  for (int i = 0; i < 1000; ++i) pacer.RecordFailure("a", 0);
  EXPECT_EQ(pacer.BackOffLeft("a", 0), HostPacer::kLongestBackOff);
}

// A fixed series of draws, repeated: the pacer's chance made plain.
HostPacer::Random Draws(std::vector<double> values) {
  // The counter is shared, so copies of the returned callable keep one position in the series,
  // which starts over once it runs out.
  auto next = std::make_shared<std::size_t>(0);
  return [values = std::move(values), next] { return values[(*next)++ % values.size()]; };
}

constexpr Millis kMinute = 60 * 1000;

struct BreakerStep {
  Millis now;
  enum { kDrop, kFail, kSucceed } outcome;
  Millis restLeft;  // RestLeft at `now` after the outcome
};

// Only the last three drops count, and they trip the breaker when they fall within a minute: 0 to
// 60001 is too far apart, 30000 to 61000 is not. A failure in between starts the count again. Each
// new trip doubles the rest, 5 then 10 minutes, and a success sets it back to five.
TEST(HostPacerBreaker, RestsAHostThatKeepsDroppingTheConnection) {
  const struct {
    const char* name;
    std::vector<BreakerStep> steps;
  } cases[] = {
      {"two drops are no ban", {{0, BreakerStep::kDrop, 0}, {2000, BreakerStep::kDrop, 0}}},
      {"three drops within a minute rest the host five minutes",
       {{0, BreakerStep::kDrop, 0},
        {2000, BreakerStep::kDrop, 0},
        {6000, BreakerStep::kDrop, 5 * kMinute}}},
      {"three drops spread over more than a minute do not",
       {{0, BreakerStep::kDrop, 0},
        {30000, BreakerStep::kDrop, 0},
        {60001, BreakerStep::kDrop, 0},
        // ... but the last three of a longer row count
        {61000, BreakerStep::kDrop, 5 * kMinute}}},
      {"an error page between drops breaks the row",
       {{0, BreakerStep::kDrop, 0},
        {2000, BreakerStep::kDrop, 0},
        {6000, BreakerStep::kFail, 0},
        {14000, BreakerStep::kDrop, 0}}},
      {"the rest doubles each time the breaker trips again",
       {{0, BreakerStep::kDrop, 0},
        {1000, BreakerStep::kDrop, 0},
        {2000, BreakerStep::kDrop, 5 * kMinute},
        {400000, BreakerStep::kDrop, 0},
        {401000, BreakerStep::kDrop, 0},
        {402000, BreakerStep::kDrop, 10 * kMinute}}},
      {"a success ends the growth",
       {{0, BreakerStep::kDrop, 0},
        {1000, BreakerStep::kDrop, 0},
        {2000, BreakerStep::kDrop, 5 * kMinute},
        {400000, BreakerStep::kSucceed, 0},
        {401000, BreakerStep::kDrop, 0},
        {402000, BreakerStep::kDrop, 0},
        {403000, BreakerStep::kDrop, 5 * kMinute}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostPacer pacer;
    for (const BreakerStep& step : c.steps) {
      SCOPED_TRACE(step.now);
      switch (step.outcome) {
        case BreakerStep::kDrop:
          pacer.RecordDrop("a", step.now);
          break;
        case BreakerStep::kFail:
          pacer.RecordFailure("a", step.now);
          break;
        case BreakerStep::kSucceed:
          pacer.RecordSuccess("a");
          break;
      }
      EXPECT_EQ(pacer.RestLeft("a", step.now), step.restLeft);
      EXPECT_EQ(pacer.RestLeft("b", step.now), 0) << "another host never rests for it";
    }
  }
}

TEST(HostPacerBreaker, RestsGrowToAnHourAndNoLonger) {
  for (const double draw : {0.0, 0.5, 0.999999}) {
    SCOPED_TRACE(draw);
    HostPacer pacer(Draws({draw}));
    Millis now = 0;
    Millis previous = 0;
    for (int trip = 0; trip < 10; ++trip) {
      for (int i = 0; i < HostPacer::kDropsToRest; ++i) pacer.RecordDrop("a", now += 1000);
      const Millis rest = pacer.RestLeft("a", now);
      // Rests never shrink, allowing a millisecond of slack once they reach the hour, and they
      // stay between the first rest and the hour. LatestRestEnd gives the rest's end while the
      // host rests, and 0 once `now` reaches that end.
      EXPECT_GE(rest, std::min(previous, HostPacer::kLongestRest - 1)) << trip;
      EXPECT_GE(rest, HostPacer::kFirstRest);
      EXPECT_LE(rest, HostPacer::kLongestRest);
      EXPECT_EQ(pacer.LatestRestEnd(now), now + rest);
      previous = rest;
      now += rest;
      EXPECT_EQ(pacer.RestLeft("a", now), 0);
      EXPECT_EQ(pacer.LatestRestEnd(now), 0);
    }
    EXPECT_EQ(previous, HostPacer::kLongestRest);
  }
  // The jitter lengthens a rest by at most a fifth.
  HostPacer jittered(Draws({0.5}));
  for (int i = 0; i < 3; ++i) jittered.RecordDrop("a", i);
  // Drops at 0, 1 and 2 ms trip the breaker. A draw of 0.5 takes half of the fifth, so the rest
  // comes out a tenth longer.
  EXPECT_EQ(jittered.RestLeft("a", 2), HostPacer::kFirstRest + HostPacer::kFirstRest / 10);
}

TEST(HostPacerJitter, NeverBooksTwoSlotsOfAHostWithinASecond) {
  // Draws from a fixed generator, and draws at the edges and outside [0, 1).
  std::vector<double> draws;
  // A linear congruential generator supplies the values. The top 24 bits of each state, divided by
  // 2^24, give 97 draws in [0, 1). The five draws after them test the edges and values outside the
  // range, NaN included.
  std::uint32_t state = 12345;
  for (int i = 0; i < 97; ++i) {
    state = state * 1664525u + 1013904223u;
    draws.push_back(static_cast<double>(state >> 8) / static_cast<double>(1u << 24));
  }
  draws.insert(draws.end(), {0.0, 0.9999999, -3.0, 7.0, std::nan("")});
  HostPacer pacer(Draws(draws));
  std::vector<Millis> slots;
  Millis now = 0;
  for (int i = 0; i < 400; ++i) {
    now += static_cast<Millis>(draws[static_cast<std::size_t>(i) % 97] * 1500.0);
    slots.push_back(now + pacer.Reserve("a", now));
    if (i % 7 == 3) {  // a superseded request gives its slot back
      pacer.Release("a", slots.back());
      slots.pop_back();
    }
  }
  std::sort(slots.begin(), slots.end());
  bool lengthened = false;
  for (std::size_t i = 1; i < slots.size(); ++i) {
    const Millis gap = slots[i] - slots[i - 1];
    // Every slot still booked after the releases must lie at least kSpacing after the one before
    // it, whatever the draws. Some gap must also fall inside the jitter range above kSpacing,
    // which shows that jitter was applied.
    EXPECT_GE(gap, HostPacer::kSpacing) << i;
    lengthened |=
        gap > HostPacer::kSpacing && gap <= HostPacer::kSpacing + HostPacer::kSpacingJitter;
  }
  EXPECT_TRUE(lengthened) << "the draws lengthen some gaps";
}

TEST(HostPacer, ARequestSentLateHoldsTheNextOneASecondBack) {
  HostPacer pacer;
  EXPECT_EQ(pacer.SendableIn("a", 0), 0);
  EXPECT_EQ(pacer.Reserve("a", 0), 0);
  EXPECT_EQ(pacer.Reserve("a", 0), 1000);
  // Sending at 700 instead of 0 moves the earliest next send to 1700, later than the 1000 that
  // Reserve booked.
  pacer.MarkSent("a", 700);  // the first request's coroutine resumed late
  EXPECT_EQ(pacer.SendableIn("a", 1000), 700);
  EXPECT_EQ(pacer.SendableIn("a", 1700), 0);
  EXPECT_EQ(pacer.SendableIn("b", 1000), 0);
}

}  // namespace
}  // namespace zembrin::live
