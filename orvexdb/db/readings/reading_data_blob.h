// The ReadingData column of a reading: its decay as little-endian 32-bit floats, value
// after value (value 1 of every window, then value 2, ...), 24 bytes a window; or, for a
// time series, its samples, 4 bytes each. The one codec of that blob.
#pragma once

#include "db/readings/decay_matrix.h"

#include "dao/dao_value.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orvex::db {

// The blob of the first n windows of a decay (of their value 1 alone for a time series)
// into out, resized only when the byte count changes. std::out_of_range when the decay
// holds fewer than n windows.
void encode_reading_data(const DecayMatrix& decay, int32_t n, bool time_series,
                         kestrine::dao::Bytes& out);
// The blob of a whole window or frequency decay.
kestrine::dao::Bytes encode_decay(const DecayMatrix& decay);
// Exactly 24 x n bytes into an n-window matrix, in the storage it holds where that is large
// enough; false (matrix untouched) for a blob of any other length.
bool decode_decay(const kestrine::dao::Bytes& blob, int32_t n, DecayMatrix& decay);

// A time series: exactly 4 x n bytes of samples.
kestrine::dao::Bytes encode_samples(const std::vector<float>& samples);
bool decode_samples(const kestrine::dao::Bytes& blob, int32_t n, std::vector<float>& samples);

// As much of a damaged or short blob as it holds, for a reading of n windows (n samples
// for a time series, into value 1): value v of window w stands at float (v-1) n + w-1;
// whatever the blob lacks is `unset`. The matrix takes n windows.
void read_reading_data(const kestrine::dao::Bytes& blob, int32_t n, bool time_series, float unset,
                       DecayMatrix& decay);

}  // namespace orvex::db
