// Work run off the calling thread: a task in the background on a thread of its own, or a
// few parts of one job in parallel. Without a thread to be had the work still runs, on the calling
// thread. The threads are kept once made, each waiting a while for the next task.
#pragma once

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrine::base {

// The result of a task started by start_in_background: a future that, as one of
// std::async's, waits for its task when dropped or given another, so nothing the task
// reads is let go under it. A task that no thread could be had for runs when its result
// is waited for, and not at all when dropped unasked.
template <typename T>
class Background {
 public:
  Background() = default;
  explicit Background(std::future<T> result, std::function<void()> deferred = nullptr)
      : result_(std::move(result)), deferred_(std::move(deferred)) {}
  Background(Background&&) noexcept = default;
  Background& operator=(Background&& other) noexcept {
    if (this != &other) {
      settle();
      result_ = std::move(other.result_);
      deferred_ = std::move(other.deferred_);
    }
    return *this;
  }
  ~Background() { settle(); }

  bool valid() const noexcept { return result_.valid(); }
  void wait() const {
    run_deferred();
    result_.wait();
  }
  // std::future_status::deferred for a task that runs only when waited for.
  template <typename Rep, typename Period>
  std::future_status wait_for(const std::chrono::duration<Rep, Period>& span) const {
    if (deferred_) return std::future_status::deferred;
    return result_.wait_for(span);
  }
  T get() {
    run_deferred();
    return result_.get();
  }

 private:
  void settle() noexcept {
    if (result_.valid() && !deferred_) result_.wait();
  }
  void run_deferred() const {
    if (!deferred_) return;
    const std::function<void()> run = std::move(deferred_);
    deferred_ = nullptr;
    run();
  }

  std::future<T> result_;
  mutable std::function<void()> deferred_;
};

namespace detail {
// Runs `job` on a kept thread that is idle, else on a new one, which is kept in turn once
// the job ends: starting a task then costs neither the making of a thread nor its stack's
// mapping, which waits on every other thread faulting pages in. False where no thread can
// be had; `job` is then left as it was. A job must not throw.
bool run_on_worker(std::function<void()>& job);
// How many kept threads wait for a job now, and how many threads were ever made for jobs.
std::size_t idle_workers();
std::size_t workers_made();

// A task and the promise of its result. What the task holds is let go before its result is
// ready, so that nothing of it outlives the wait of the one who started it.
template <typename Result, typename Task>
struct Job {
  std::optional<Task> task;
  std::promise<Result> result;
  void operator()() noexcept {
    try {
      if constexpr (std::is_void_v<Result>) {
        (*task)();
        task.reset();
        result.set_value();
      } else {
        Result value = (*task)();
        task.reset();
        result.set_value(std::move(value));
      }
    } catch (...) {
      task.reset();
      result.set_exception(std::current_exception());
    }
  }
};

template <typename Task>
Background<std::invoke_result_t<std::decay_t<Task>>> background(Task&& task, bool on_thread) {
  using Result = std::invoke_result_t<std::decay_t<Task>>;
  auto job = std::make_shared<Job<Result, std::decay_t<Task>>>();
  job->task.emplace(std::forward<Task>(task));
  std::future<Result> result = job->result.get_future();
  std::function<void()> run = [job] { (*job)(); };
  if (on_thread && run_on_worker(run)) return Background<Result>(std::move(result));
  return Background<Result>(std::move(result), std::move(run));
}
}  // namespace detail

// `task` started on a thread of its own; where none is to be had it runs when its result
// is asked for. The result waits for the task when dropped.
template <typename Task>
Background<std::invoke_result_t<std::decay_t<Task>>> start_in_background(Task&& task) {
  return detail::background(std::forward<Task>(task), true);
}

// `task` left to run on the calling thread when its result is asked for.
template <typename Task>
Background<std::invoke_result_t<std::decay_t<Task>>> run_when_asked(Task&& task) {
  return detail::background(std::forward<Task>(task), false);
}

// `task` run on a thread of its own, nobody waiting for it; on the calling thread where
// none is to be had. It must not throw.
template <typename Task>
void run_detached(Task&& task) {
  std::function<void()> job = std::forward<Task>(task);
  if (!detail::run_on_worker(job)) job();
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
  std::vector<Background<void>> others;
  others.reserve(parts > 0 ? parts - 1 : 0);
  std::exception_ptr failure;
  try {
    for (std::size_t k = 1; k < parts; ++k)
      others.push_back(start_in_background([&task, k] { task(k); }));
    if (parts > 0) task(std::size_t{0});
  } catch (...) {
    failure = std::current_exception();
  }
  for (Background<void>& part : others) {
    try {
      part.get();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kestrine::base
