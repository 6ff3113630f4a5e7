// Work run off the calling thread: a task in the background on a thread of its own, or a
// few parts of one job in parallel. Without a thread to be had the work still runs, on the calling
// thread.
#pragma once

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrine::base {

// `task` started on a thread of its own; where none is to be had it runs when its result
// is asked for. The future waits for the task when dropped.
template <typename Task>
std::future<std::invoke_result_t<std::decay_t<Task>>> start_in_background(Task&& task) {
  try {
    return std::async(std::launch::async, task);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::forward<Task>(task));
  }
}

// The processors the calling thread may run on: those its affinity allows (a program
// pinned to two cores gains nothing from eight parts, which only take turns), else the
// machine's threads; 1 at least.
inline std::size_t usable_threads() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return static_cast<std::size_t>(CPU_COUNT(&allowed));
  return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

// The parts a job may be run in at once: at most `most`, and no more than the processors
// the program may use; 1 at least.
inline std::size_t parallel_parts(std::size_t most) {
  return std::max<std::size_t>(1, std::min<std::size_t>(most, usable_threads()));
}

// Runs task(0) to task(parts - 1), part 0 on the calling thread and each other part on a
// thread of its own, and returns once every part has ended; then throws the failure of the
// lowest-numbered part that failed.
template <typename Task>
void run_in_parallel(std::size_t parts, const Task& task) {
  std::vector<std::future<void>> others;
  others.reserve(parts > 0 ? parts - 1 : 0);
  std::exception_ptr failure;
  try {
    for (std::size_t k = 1; k < parts; ++k)
      others.push_back(start_in_background([&task, k] { task(k); }));
    if (parts > 0) task(std::size_t{0});
  } catch (...) {
    failure = std::current_exception();
  }
  for (std::future<void>& part : others) {
    try {
      part.get();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kestrine::base
