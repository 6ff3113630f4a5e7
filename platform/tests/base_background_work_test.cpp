// Parts of one job run in parallel with the calling thread: every part runs once, the call returns
// only once all have ended, and a failing part's error reaches the caller after that.
#include "base/background_work.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(BackgroundWork, EveryPartRunsOnceAndAllEndBeforeTheCallReturns) {
  for (const size_t parts : {size_t{0}, size_t{1}, size_t{5}}) {
    SCOPED_TRACE(parts);
    std::vector<std::atomic<int>> runs(parts);
    std::atomic<int> ended = 0;
    kestrine::base::run_in_parallel(parts, [&](size_t k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(k == 0 ? 0 : 20));
      ++runs[k];
      ++ended;
    });
    EXPECT_EQ(ended, static_cast<int>(parts));
    for (size_t k = 0; k < parts; ++k) EXPECT_EQ(runs[k], 1) << k;
  }
}

TEST(BackgroundWork, TheLowestFailingPartsErrorComesOnceEveryPartHasEnded) {
  const struct {
    const char* name;
    std::vector<size_t> failing;
    const char* error;
  } cases[] = {
      {"a part on another thread", {3}, "part 3"},
      {"the calling thread's part and another", {0, 2}, "part 0"},
      {"two on other threads", {4, 1}, "part 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> ended = 0;
    try {
      kestrine::base::run_in_parallel(5, [&](size_t k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(k == 0 ? 0 : 20));
        ++ended;
        for (const size_t f : c.failing)
          if (f == k) throw std::runtime_error("part " + std::to_string(k));
      });
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
    EXPECT_EQ(ended, 5);
  }
}

TEST(BackgroundWork, ATaskStartedInTheBackgroundGivesItsResultOrItsError) {
  EXPECT_EQ(kestrine::base::start_in_background([] { return 42; }).get(), 42);
  auto failing =
      kestrine::base::start_in_background([]() -> int { throw std::runtime_error("no"); });
  EXPECT_THROW(failing.get(), std::runtime_error);
}

TEST(BackgroundWork, TheProcessorsTheProgramMayUseBoundTheParts) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  const auto threads = static_cast<size_t>(CPU_COUNT(&allowed));
  EXPECT_LE(threads, std::max<size_t>(1, std::thread::hardware_concurrency()));
  EXPECT_EQ(kestrine::base::parallel_parts(0), 1u);
  EXPECT_EQ(kestrine::base::parallel_parts(1), 1u);
  EXPECT_EQ(kestrine::base::parallel_parts(1000), threads);

  // Pinned to one processor, as a program started under taskset is: one part, however
  // many threads the machine has.
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const size_t pinned = kestrine::base::parallel_parts(8);
  ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(pinned, 1u);
}

}  // namespace

namespace {

using kestrine::base::Background;
using kestrine::base::start_in_background;

// Waits up to a second for `done`.
template <typename Done>
bool within_a_second(Done done) {
  for (int i = 0; i < 1000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

TEST(BackgroundWork, AResultWaitsForItsTaskWhenDroppedOrGivenAnother) {
  const struct {
    const char* name;
    bool replaced;  // else dropped
  } cases[] = {{"dropped", false}, {"given another", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> ended = false;
    {
      Background<void> result = start_in_background([&ended] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ended = true;
      });
      if (c.replaced) {
        result = start_in_background([] {});
        EXPECT_TRUE(ended);
      }
    }
    EXPECT_TRUE(ended);
  }

  // What a task holds is let go by the time its result is ready, whatever it gives.
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    auto held = std::make_shared<int>(7);
    auto result = start_in_background([held, fails] {
      if (fails) throw std::runtime_error("no");
      return *held;
    });
    if (fails)
      EXPECT_THROW(result.get(), std::runtime_error);
    else
      EXPECT_EQ(result.get(), 7);
    EXPECT_EQ(held.use_count(), 1);
  }
}

TEST(BackgroundWork, TasksStartedTogetherRunTogetherOnThreadsKeptForTheNext) {
  // More tasks than threads are kept, each waiting for all the others to have started: one
  // left waiting for another's thread would never see them all.
  constexpr int kTasks = 24;
  std::atomic<int> started = 0;
  std::vector<Background<bool>> tasks;
  for (int k = 0; k < kTasks; ++k)
    tasks.push_back(start_in_background([&started] {
      ++started;
      return within_a_second([&started] { return started == kTasks; });
    }));
  for (auto& t : tasks) EXPECT_TRUE(t.get());

  // A thread that ended its task waits for the next (16 are kept): tasks started one after
  // another, with more threads waiting than tasks, make none.
  ASSERT_TRUE(within_a_second([] { return kestrine::base::detail::idle_workers() >= 12; }));
  const std::size_t made = kestrine::base::detail::workers_made();
  for (int k = 0; k < 10; ++k) {
    const std::thread::id on = start_in_background([] { return std::this_thread::get_id(); }).get();
    EXPECT_NE(on, std::this_thread::get_id());
  }
  EXPECT_EQ(kestrine::base::detail::workers_made(), made);
}

TEST(BackgroundWork, AForkedChildRunsItsTasksOnThreadsOfItsOwn) {
  // Threads waiting in the parent: the child has none of them.
  std::vector<Background<void>> tasks;
  for (int k = 0; k < 4; ++k) tasks.push_back(start_in_background([] {}));
  for (auto& t : tasks) t.get();
  ASSERT_TRUE(within_a_second([] { return kestrine::base::detail::idle_workers() > 0; }));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool ran = start_in_background([] { return 42; }).get() == 42;
    _exit(ran ? 0 : 1);
  }
  int status = 0;
  bool ended = false;
  const auto reaped = [&] { return ended = ended || waitpid(child, &status, WNOHANG) == child; };
  if (!within_a_second(reaped)) within_a_second(reaped);
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_TRUE(ended) << "the child's task never ran";
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(BackgroundWork, ATaskLeftUntilAskedRunsOnlyWhenAsked) {
  std::atomic<int> runs = 0;
  {
    auto dropped = kestrine::base::run_when_asked([&runs] { return ++runs; });
    EXPECT_EQ(dropped.wait_for(std::chrono::seconds(0)), std::future_status::deferred);
  }
  EXPECT_EQ(runs, 0);
  auto asked = kestrine::base::run_when_asked([&runs] { return ++runs; });
  EXPECT_EQ(asked.get(), 1);

  std::atomic<bool> detached = false;
  kestrine::base::run_detached([&detached] { detached = true; });
  EXPECT_TRUE(within_a_second([&detached] { return detached.load(); }));
}

}  // namespace
