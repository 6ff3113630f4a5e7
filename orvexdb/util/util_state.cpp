#include "util/util_state.h"

#include <chrono>

namespace orvex::util {

namespace {

UtilState fresh_state() {
  UtilState s;
  s.clock_ms = system_clock_ms;
  return s;
}

}  // namespace

UtilState& util_state() {
  static UtilState state = fresh_state();
  return state;
}

void reset_util_state() { util_state() = fresh_state(); }

int32_t system_clock_ms() {
  using namespace std::chrono;
  static const auto origin = steady_clock::now();
  const auto ms = duration_cast<milliseconds>(steady_clock::now() - origin).count();
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

}  // namespace orvex::util
