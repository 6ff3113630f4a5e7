#include "import/store/reading_blobs.h"

#include "db/null_values.h"
#include "db/readings/reading_data_blob.h"
#include "text/code_page.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace orvex::import {

namespace {

constexpr float kUnset = static_cast<float>(db::kNullCoord);
constexpr float kSetAbove = -1e30f;

}  // namespace

void encode_decay_blob(const db::ReadingWithTexts& reading, bool time_series,
                       kestrine::dao::Bytes& buffer) {
  db::encode_reading_data(reading.ReadingData, reading.NumSamples, time_series, buffer);
}

db::DecayMatrix decode_decay_blob(const kestrine::dao::Bytes& blob, int32_t windows) {
  // The windows the blob holds whole, read at its own window count.
  const auto stored =
      static_cast<int32_t>(blob.size() / (sizeof(float) * db::DecayMatrix::kValues));
  db::DecayMatrix held;
  db::read_reading_data(blob, stored, false, kUnset, held);
  db::DecayMatrix m;
  m.resize(windows);
  for (int v = 1; v <= db::DecayMatrix::kValues; ++v)
    for (int32_t w = 1; w <= windows; ++w) m.at(v, w) = w <= stored ? held.at(v, w) : kUnset;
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
