#include "db/readings/reading_data_blob.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace orvex::db {

namespace {

// The blob holds little-endian floats, the layout of every stored value list.
static_assert(std::endian::native == std::endian::little);

// The floats the blob holds from `offset` on, in one copy (a display load copies one
// decay a reading); those past its end are `unset`.
void copy_floats(const kestrine::dao::Bytes& blob, size_t offset, float unset,
                 std::span<float> out) {
  const size_t held = offset < blob.size() ? (blob.size() - offset) / sizeof(float) : 0;
  const size_t copied = std::min(held, out.size());
  if (copied > 0) std::memcpy(out.data(), blob.data() + offset, copied * sizeof(float));
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(copied), out.end(), unset);
}

}  // namespace

void encode_reading_data(const DecayMatrix& decay, int32_t n, bool time_series,
                         kestrine::dao::Bytes& out) {
  const auto windows = static_cast<size_t>(std::max(n, 0));
  if (windows > static_cast<size_t>(decay.windows()))
    throw std::out_of_range("Subscript out of range");
  const int values = time_series ? 1 : DecayMatrix::kValues;
  const size_t bytes = windows * values * sizeof(float);
  if (out.size() != bytes) out.resize(bytes);
  if (windows == 0) return;
  for (int v = 1; v <= values; ++v)
    std::memcpy(out.data() + (v - 1) * windows * sizeof(float), decay.column(v).data(),
                windows * sizeof(float));
}

kestrine::dao::Bytes encode_decay(const DecayMatrix& decay) {
  kestrine::dao::Bytes blob;
  encode_reading_data(decay, decay.windows(), false, blob);
  return blob;
}

bool decode_decay(const kestrine::dao::Bytes& blob, int32_t n, DecayMatrix& decay) {
  if (n < 0 || n > INT32_MAX / DecayMatrix::kValues) return false;
  const size_t count = static_cast<size_t>(n) * DecayMatrix::kValues;
  if (blob.size() != count * sizeof(float)) return false;
  const std::span<float> values = decay.stored_values_to_fill(n);
  if (count > 0) std::memcpy(values.data(), blob.data(), blob.size());
  return true;
}

kestrine::dao::Bytes encode_samples(const std::vector<float>& samples) {
  kestrine::dao::Bytes blob(samples.size() * sizeof(float));
  if (!samples.empty()) std::memcpy(blob.data(), samples.data(), blob.size());
  return blob;
}

bool decode_samples(const kestrine::dao::Bytes& blob, int32_t n, std::vector<float>& samples) {
  if (n < 0 || blob.size() != static_cast<size_t>(n) * sizeof(float)) return false;
  samples.assign(static_cast<size_t>(n), 0.0f);
  if (n > 0) std::memcpy(samples.data(), blob.data(), blob.size());
  return true;
}

void read_reading_data(const kestrine::dao::Bytes& blob, int32_t n, bool time_series, float unset,
                       DecayMatrix& decay) {
  if (decay.windows() != n) decay.resize(n);
  const size_t block = static_cast<size_t>(std::max(n, 0)) * sizeof(float);
  const int values = time_series ? 1 : DecayMatrix::kValues;
  for (int v = 1; v <= values; ++v) copy_floats(blob, (v - 1) * block, unset, decay.column(v));
}

}  // namespace orvex::db
