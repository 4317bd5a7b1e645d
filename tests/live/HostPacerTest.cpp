// SPDX-License-Identifier: GPL-3.0-or-later
// The pacing of live requests per host, on a clock the test moves.
#include <gtest/gtest.h>

#include <vector>

#include "live/HostPacer.h"

namespace zembrin::live {
namespace {

using Millis = HostPacer::Millis;

// One step of a timeline: at `now`, do `action` on `host`; `expected` is the wait Reserve
// gives, the slot that Release gives back, or the back-off left for the other actions.
enum class Action { kReserve, kRelease, kFail, kSucceed };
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
          pacer.Release(step.host, step.expected);
          break;
        case Action::kFail:
          pacer.RecordFailure(step.host, step.now);
          EXPECT_EQ(pacer.BackOffLeft(step.host, step.now), step.expected);
          break;
        case Action::kSucceed:
          pacer.RecordSuccess(step.host);
          EXPECT_EQ(pacer.BackOffLeft(step.host, step.now), step.expected);
          break;
      }
    }
  }
}

TEST(HostPacer, ManyFailuresNeverOverflowThePause) {
  HostPacer pacer;
  for (int i = 0; i < 1000; ++i) pacer.RecordFailure("a", 0);
  EXPECT_EQ(pacer.BackOffLeft("a", 0), HostPacer::kLongestBackOff);
}

}  // namespace
}  // namespace zembrin::live
