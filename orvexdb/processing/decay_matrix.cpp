#include "processing/decay_matrix.h"

#include "processing/time_window_set.h"

#include <cstdint>

namespace orvex::processing {

kestrine::dao::Bytes encode_decay(const DecayMatrix& decay) {
  const auto values = decay.stored_values();
  return encode_window_values(std::vector<float>(values.begin(), values.end()));
}

bool decode_decay(const kestrine::dao::Bytes& blob, int32_t n, DecayMatrix& decay) {
  if (n < 0 || n > INT32_MAX / decay_columns) return false;
  auto values = decode_window_values(blob, n * decay_columns, true);
  return values && decay.assign_stored(n, std::move(*values));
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
