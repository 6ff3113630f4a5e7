// The stored form of a reading's decay in the ReadingData column: a window or frequency
// decay as its six values column after column, a time series as its samples.
#pragma once

#include "dao/dao_value.h"
#include "db/decay_matrix.h"

#include <cstdint>
#include <vector>

namespace orvex::processing {

using db::DecayMatrix;

inline constexpr int32_t decay_columns = DecayMatrix::kValues;

// The blob of a window or frequency decay: 24 bytes a window.
kestrine::dao::Bytes encode_decay(const DecayMatrix& decay);
// Decodes exactly 24 x n bytes into an n-window matrix; false (matrix untouched) for a
// blob of any other length.
bool decode_decay(const kestrine::dao::Bytes& blob, int32_t n, DecayMatrix& decay);

// A time series: exactly 4 x n bytes of samples.
kestrine::dao::Bytes encode_samples(const std::vector<float>& samples);
bool decode_samples(const kestrine::dao::Bytes& blob, int32_t n, std::vector<float>& samples);

}  // namespace orvex::processing
