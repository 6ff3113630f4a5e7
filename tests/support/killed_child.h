// Child processes for tests of what another program does to shared files: one that does
// some work and then stays alive, holding what the work opened, until it is killed, and
// one that is killed with SIGKILL right after its work, closing nothing (what a crash
// leaves of files the work wrote).
#pragma once

#include <sys/types.h>

#include <functional>

namespace kestrine::testing {

class LiveChild {
 public:
  // Returns once `work` has returned (or thrown) in the forked child.
  explicit LiveChild(const std::function<void()>& work);
  // Kills the child if it still runs.
  ~LiveChild();
  LiveChild(const LiveChild&) = delete;
  LiveChild& operator=(const LiveChild&) = delete;

  pid_t pid() const { return pid_; }
  // `work` returned without throwing.
  bool worked() const { return worked_; }
  // SIGKILL and wait for it; true when the signal ended it.
  bool kill();

 private:
  pid_t pid_ = -1;
  bool worked_ = false;
};

// Runs `work` in a forked child and kills the child once `work` has returned. A test
// failure when the child was not killed or `work` threw.
void killed_after(const std::function<void()>& work);

// Runs `work` in a forked child that then exits: its exit status, 0 when `work` returned
// and 1 when it threw (100 when the child did not exit).
int child_exit_status(const std::function<void()>& work);

}  // namespace kestrine::testing
