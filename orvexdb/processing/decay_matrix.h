// The decay of one reading: N rows of six single-precision values, and its stored form
// in the ReadingData column (column after column; a time series stores its samples).
#pragma once

#include "dao/dao_value.h"

#include <cstdint>
#include <vector>

namespace orvex::processing {

struct DecayMatrix {
  int32_t rows = 0;
  int32_t columns = 0;
  // Column after column, as stored: value (c, i) at (c - 1) * rows + (i - 1).
  std::vector<float> values;

  void resize(int32_t n, int32_t cols) {
    rows = n;
    columns = cols;
    values.assign(static_cast<size_t>(n) * static_cast<size_t>(cols), 0.0f);
  }
  // Column c and row i from 1; out-of-range indexes raise std::out_of_range.
  float& at(int32_t c, int32_t i) { return values.at(index(c, i)); }
  float at(int32_t c, int32_t i) const { return values.at(index(c, i)); }

 private:
  size_t index(int32_t c, int32_t i) const;
};

inline constexpr int32_t decay_columns = 6;

// The blob of a window or frequency decay: 24 bytes a row.
kestrine::dao::Bytes encode_decay(const DecayMatrix& decay);
// Decodes exactly 24 x n bytes into an n x 6 matrix; false (matrix untouched) for a
// blob of any other length.
bool decode_decay(const kestrine::dao::Bytes& blob, int32_t n, DecayMatrix& decay);

// A time series: exactly 4 x n bytes of samples.
kestrine::dao::Bytes encode_samples(const std::vector<float>& samples);
bool decode_samples(const kestrine::dao::Bytes& blob, int32_t n, std::vector<float>& samples);

}  // namespace orvex::processing
