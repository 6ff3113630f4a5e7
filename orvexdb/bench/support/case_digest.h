// The end of a benchmark case that checks its digest: the label names the digest of what
// the case stored or wrote, and a case whose digest differs from the one recorded for it
// fails. A case without a recorded digest reports its digest only. With it, the counters
// of a case measured against a floor.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace orvex::bench {

// `what` names what was digested ("rows" for the stored rows); `recorded` is empty where
// the case has none. False when the digest differs.
inline bool label_with_digest(benchmark::State& state, const std::string& what,
                              const std::string& digest, const std::string& recorded) {
  if (!recorded.empty() && recorded != digest) {
    state.SkipWithError((what + " " + digest + ", recorded " + recorded).c_str());
    return false;
  }
  state.SetLabel(what + " " + digest + (recorded.empty() ? " (none recorded)" : ""));
  return true;
}

// The counters of a case whose repetitions took `seconds` against `floor_seconds` in all,
// over `count` items of `unit` ("reading", "point") each: floor_s, ratio, us_per_<unit>
// and <unit>s_per_s.
inline void floor_counters(benchmark::State& state, double seconds, double floor_seconds,
                           int64_t count, const std::string& unit) {
  const double n = static_cast<double>(state.iterations());
  const double items = static_cast<double>(count);
  state.counters["floor_s"] = floor_seconds / n;
  state.counters["ratio"] = seconds / floor_seconds;
  state.counters["us_per_" + unit] = 1e6 * seconds / n / items;
  state.counters[unit + "s_per_s"] = items * n / seconds;
}

}  // namespace orvex::bench
