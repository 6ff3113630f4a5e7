// A flag raised for the lifetime of a scope (a re-entry guard, an "updating" mark) and put
// back as it was on every way out, a failure included, so nested scopes do not end the
// outer one and a failure cannot leave the flag standing.
#pragma once

namespace kestrine::base {

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag, bool value = true) : flag_(flag), previous_(flag) {
    flag_ = value;
  }
  ~ScopedFlag() { flag_ = previous_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace kestrine::base
