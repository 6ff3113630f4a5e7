#include "import/reading_blobs.h"

#include "db/null_values.h"
#include "processing/time_window_set.h"
#include "text/code_page.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace orvex::import {

namespace {

// Blobs hold little-endian floats, the layout of every stored window list.
static_assert(std::endian::native == std::endian::little);

constexpr float kUnset = static_cast<float>(db::kNullCoord);
constexpr float kSetAbove = -1e30f;

}  // namespace

void encode_decay_blob(const db::ReadingRecord& reading, bool time_series,
                       kestrine::dao::Bytes& buffer) {
  const db::DecayMatrix& decay = reading.ReadingData;
  const auto n = static_cast<size_t>(std::max(reading.NumSamples, 0));
  if (n > static_cast<size_t>(decay.windows())) throw std::out_of_range("Subscript out of range");
  const int values = time_series ? 1 : db::DecayMatrix::kValues;
  const size_t bytes = n * values * sizeof(float);
  if (buffer.size() != bytes) buffer.resize(bytes);
  for (int v = 1; v <= values; ++v)
    if (n > 0)
      std::memcpy(buffer.data() + (v - 1) * n * sizeof(float), decay.column(v).data(),
                  n * sizeof(float));
}

db::DecayMatrix decode_decay_blob(const kestrine::dao::Bytes& blob, int32_t windows) {
  db::DecayMatrix m;
  m.resize(windows);
  for (int v = 1; v <= db::DecayMatrix::kValues; ++v)
    for (float& x : m.column(v)) x = kUnset;
  const int32_t stored = static_cast<int32_t>(blob.size() / (4 * db::DecayMatrix::kValues));
  const auto values =
      processing::decode_window_values(blob, stored * db::DecayMatrix::kValues, false);
  if (!values) return m;
  const int32_t kept = std::min(stored, windows);
  for (int v = 1; v <= db::DecayMatrix::kValues; ++v)
    for (int32_t w = 1; w <= kept; ++w)
      m.at(v, w) = (*values)[static_cast<size_t>((v - 1) * stored + (w - 1))];
  return m;
}

void encode_comment_blob(std::string_view comment, kestrine::dao::Bytes& buffer) {
  const std::string bytes = kestrine::text::cp1252_from_utf8(comment);
  buffer.assign(bytes.begin(), bytes.end());
}

int32_t csem_frequency_window(float frequency, float base_frequency) {
  const double k = std::nearbyint((static_cast<double>(frequency) / base_frequency + 1) / 2);
  return static_cast<int32_t>(k) + 1;
}

bool merge_csem_frequency(db::DecayMatrix& stored, const db::DecayMatrix& reading, int32_t window,
                          double& resistivity) {
  for (int v = 3; v <= 6; ++v) stored.at(v, window) = reading.at(v, window);
  if (stored.windows() < 4) return false;
  for (int32_t w = 2; w <= 4; ++w)
    if (!(stored.at(4, w) > kSetAbove)) return false;
  for (int v : {3, 4, 6})
    stored.at(v, 1) = static_cast<float>(
        (15.0 * stored.at(v, 2) - 10.0 * stored.at(v, 3) + 3.0 * stored.at(v, 4)) / 8.0);
  stored.at(5, 1) = stored.at(3, 1);
  resistivity = stored.at(4, 2);
  return true;
}

}  // namespace orvex::import
