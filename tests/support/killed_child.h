// A child process that does some work and is then killed with SIGKILL, closing nothing:
// what a crash leaves of files the work wrote.
#pragma once

#include <functional>

namespace kestrine::testing {

// Runs `work` in a forked child and kills the child once `work` has returned. A test
// failure when the child was not killed or `work` threw.
void killed_after(const std::function<void()>& work);

}  // namespace kestrine::testing
