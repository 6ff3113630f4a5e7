// The stored decays of files below structure version "1.02" hold three blocks of
// NumSamples singles (time, value, width); the current form holds six (time, width,
// third value, working value, second working value, unedited value).
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <optional>

namespace orvex::dbmaint {

// The six-block form of an old decay of n windows: T, W, n zeros, V, V, V. Bytes after
// the first three blocks are dropped. None when the blob holds fewer than three blocks.
std::optional<kestrine::dao::Bytes> widen_decay_blob(const kestrine::dao::Bytes& old, int32_t n);

struct WideningCounts {
  long widened = 0;
  // Decays left as they stood: too short for their window count, or without a sample
  // rate, window count or blob to tell what they hold.
  long left_alone = 0;
};

// Widens the decay of every reading that is not a time series. A blob of exactly six
// blocks is taken as widened already (a run stopped part-way by an older program) and
// kept. Errors pass to the caller.
WideningCounts widen_stored_decays(kestrine::dao::Database& db);

}  // namespace orvex::dbmaint
