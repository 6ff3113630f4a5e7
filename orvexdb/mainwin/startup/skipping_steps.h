// The start-up and the exit run their steps one after the other: a step that fails is
// skipped and the next runs. The last failure's description is kept for the log.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace orvex::mainwin {

class SkippingSteps {
 public:
  template <typename F>
  void operator()(F&& step) {
    try {
      std::forward<F>(step)();
    } catch (const std::exception& e) {
      last_error_ = e.what();
    } catch (...) {
      last_error_ = "unknown error";
    }
  }
  const std::string& last_error() const { return last_error_; }

 private:
  std::string last_error_;
};

}  // namespace orvex::mainwin
