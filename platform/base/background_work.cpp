#include "base/background_work.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace kestrine::base::detail {

namespace {

// Threads kept waiting beyond this many end with their job instead, and a thread kept
// ends when no job comes for this long: the program has no threads of its own while idle.
constexpr std::size_t kKeptThreads = 16;
constexpr std::chrono::seconds kKeptFor{10};

// A kept thread waiting for its next job, handed to it under the pool's lock.
struct Worker {
  std::condition_variable wake;
  std::function<void()> job;
};

struct Pool {
  std::mutex lock;
  std::vector<Worker*> idle;
  std::size_t made = 0;
};

// Never destroyed: a kept thread may still wait on it while the program ends.
Pool*& pool_in_use() {
  static Pool* kept = [] {
    // A forked child has none of its parent's threads, and its copy of the lock may be
    // held by one of them: it starts on a pool of its own, the copy left as it is.
    pthread_atfork(nullptr, nullptr, [] { pool_in_use() = new Pool; });
    return new Pool;
  }();
  return kept;
}

Pool& pool() { return *pool_in_use(); }

void serve(std::function<void()> job) {
  Worker self;
  // The pool the thread was made for, a child's new one notwithstanding.
  Pool& p = pool();
  for (;;) {
    job();
    // What the job holds goes before the thread waits for the next. Where the one who
    // waited for its result has let go of it already, the job's last hold of the result
    // goes here, and a failure's exception with it once its reader is done with it: the
    // standard library counts the exception's holds in code the thread checker does not
    // see, so it reports the free here against that reader's last read, which the count
    // orders before it.
    job = nullptr;
    std::unique_lock<std::mutex> hold(p.lock);
    if (p.idle.size() >= kKeptThreads) return;
    p.idle.push_back(&self);
    if (!self.wake.wait_for(hold, kKeptFor, [&self] { return static_cast<bool>(self.job); })) {
      // No job was handed over, so the thread is still among those waiting.
      p.idle.erase(std::find(p.idle.begin(), p.idle.end(), &self));
      return;
    }
    job = std::move(self.job);
    self.job = nullptr;
  }
}

}  // namespace

// What the starter wrote before handing a job over (the variables on its stack that the
// job reads or sets, atomics among them) is ordered before the job's first step: a kept
// thread takes the job under the pool's lock, which the starter let go of after handing it
// over, and a new thread starts after the starter made it. The only write to another
// thread's stack is the handover into its Worker, under the same lock. A job's result goes
// through its promise, whose release the waiter acquires. A thread checker that reports a
// job's access against the starter's earlier write has not seen one of these, the
// condition's wait with its monotonic clock (which gives the lock back and takes it again)
// being the one a checker's runtime may not intercept.
bool run_on_worker(std::function<void()>& job) {
  Pool& p = pool();
  {
    std::lock_guard<std::mutex> hold(p.lock);
    if (!p.idle.empty()) {
      Worker* w = p.idle.back();
      p.idle.pop_back();
      w->job = std::move(job);
      w->wake.notify_one();
      return true;
    }
  }
  try {
    // The thread gets a copy: where it cannot be made, the caller keeps the job.
    std::thread(serve, job).detach();
  } catch (const std::system_error&) {
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(p.lock);
    ++p.made;
  }
  job = nullptr;
  return true;
}

std::size_t idle_workers() {
  Pool& p = pool();
  std::lock_guard<std::mutex> hold(p.lock);
  return p.idle.size();
}

std::size_t workers_made() {
  Pool& p = pool();
  std::lock_guard<std::mutex> hold(p.lock);
  return p.made;
}

}  // namespace kestrine::base::detail
