// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "web/WorkerPool.h"

namespace zembrin {
namespace {

using namespace std::chrono_literals;

constexpr auto kPromptly = 20s;

bool SomeWorkerIdleWithin(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (CurrentWorkerCounts().idle == 0) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// A worker held by a server that never answers must not hold up the fetches after it.
TEST(WorkerPool, ATaskNeverWaitsForABusyWorker) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> heldStarted;
  ASSERT_TRUE(RunOnWorker([released, &heldStarted] {
    heldStarted.set_value();
    released.wait_for(kPromptly);
  }));
  ASSERT_EQ(heldStarted.get_future().wait_for(kPromptly), std::future_status::ready);

  std::promise<void> secondRan;
  ASSERT_TRUE(RunOnWorker([&secondRan] { secondRan.set_value(); }));
  EXPECT_EQ(secondRan.get_future().wait_for(kPromptly), std::future_status::ready);
  release.set_value();
}

// Reuse is the point of the pool: while a worker is idle, a fetch starts no thread.
TEST(WorkerPool, TasksOneAfterAnotherRunOnTheWorkersAlreadyThere) {
  ASSERT_TRUE(RunOnWorker([] {}));
  ASSERT_TRUE(SomeWorkerIdleWithin(5s));
  const std::size_t startedBefore = CurrentWorkerCounts().started;

  for (int task = 0; task < 20; ++task) {
    std::promise<void> ran;
    ASSERT_TRUE(RunOnWorker([&ran] { ran.set_value(); }));
    ASSERT_EQ(ran.get_future().wait_for(kPromptly), std::future_status::ready);
    ASSERT_TRUE(SomeWorkerIdleWithin(5s));
  }
  EXPECT_EQ(CurrentWorkerCounts().started, startedBefore);
}

}  // namespace
}  // namespace zembrin
