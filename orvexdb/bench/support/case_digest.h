// The end of a benchmark case that checks its digest: the label names the digest of what
// the case stored or wrote, and a case whose digest differs from the one recorded for it
// fails. A case without a recorded digest reports its digest only.
#pragma once

#include <benchmark/benchmark.h>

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

}  // namespace orvex::bench
