// A flag raised for the lifetime of a scope (a re-entry guard, an "updating" mark) and put
// back as it was on every way out, a failure included, so nested scopes do not end the
// outer one and a failure cannot leave the flag standing.
#pragma once

namespace kestrine::base {

// Any value set for the scope; also a flag kept as a number (-1 raised, 0 down), as the
// window states store their event guards.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& flag, T value) : flag_(flag), previous_(flag) { flag_ = value; }
  ~ScopedValue() { flag_ = previous_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& flag_;
  T previous_;
};

class ScopedFlag : public ScopedValue<bool> {
 public:
  explicit ScopedFlag(bool& flag, bool value = true) : ScopedValue(flag, value) {}
};

}  // namespace kestrine::base
