#include "support/killed_child.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrine::testing {

LiveChild::LiveChild(const std::function<void()>& work) {
  int ready[2];
  if (pipe(ready) != 0) {
    ADD_FAILURE() << "no pipe for the child";
    return;
  }
  pid_ = fork();
  if (pid_ < 0) {
    ADD_FAILURE() << "no child process";
    close(ready[0]);
    close(ready[1]);
    return;
  }
  if (pid_ == 0) {
    // A test that crashes takes its children with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(ready[0]);
    char ok = 1;
    try {
      work();
    } catch (...) {
      ok = 0;
    }
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char ok = 0;
  worked_ = read(ready[0], &ok, 1) == 1 && ok == 1;
  close(ready[0]);
}

LiveChild::~LiveChild() { kill(); }

bool LiveChild::kill() {
  if (pid_ <= 0) return false;
  ::kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFSIGNALED(status);
}

void killed_after(const std::function<void()>& work) {
  LiveChild child(work);
  const bool worked = child.worked();
  EXPECT_TRUE(child.kill());
  EXPECT_TRUE(worked) << "the child's writes failed";
}

int child_exit_status(const std::function<void()>& work) {
  const pid_t pid = fork();
  if (pid < 0) return 100;
  if (pid == 0) {
    int code = 0;
    try {
      work();
    } catch (...) {
      code = 1;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

}  // namespace kestrine::testing
