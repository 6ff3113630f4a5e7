#include "processing/decay_matrix.h"

#include "processing/time_window_set.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace orvex::processing {

size_t DecayMatrix::index(int32_t c, int32_t i) const {
  if (c < 1 || c > columns || i < 1 || i > rows)
    throw std::out_of_range("decay matrix index out of range");
  return static_cast<size_t>(c - 1) * static_cast<size_t>(rows) + static_cast<size_t>(i - 1);
}

kestrine::dao::Bytes encode_decay(const DecayMatrix& decay) {
  return encode_window_values(decay.values);
}

bool decode_decay(const kestrine::dao::Bytes& blob, int32_t n, DecayMatrix& decay) {
  if (n < 0 || n > INT32_MAX / decay_columns) return false;
  auto values = decode_window_values(blob, n * decay_columns, true);
  if (!values) return false;
  decay.rows = n;
  decay.columns = decay_columns;
  decay.values = std::move(*values);
  return true;
}

kestrine::dao::Bytes encode_samples(const std::vector<float>& samples) {
  return encode_window_values(samples);
}

bool decode_samples(const kestrine::dao::Bytes& blob, int32_t n, std::vector<float>& samples) {
  auto values = decode_window_values(blob, n, true);
  if (!values) return false;
  samples = std::move(*values);
  return true;
}

}  // namespace orvex::processing
