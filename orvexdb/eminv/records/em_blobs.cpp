#include "eminv/records/em_blobs.h"

#include "processing/window_sets/time_window_set.h"

#include "base/byte_order.h"

#include <cstring>

namespace orvex::eminv {

bool decode_singles(const kestrine::dao::Value& value, std::span<float> out) {
  if (out.empty()) return true;
  if (value.kind() != kestrine::dao::ValueKind::Binary) return false;
  const kestrine::dao::Bytes& bytes = value.as_bytes();
  if (bytes.size() / sizeof(float) < out.size()) return false;
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = kestrine::base::load_little_endian<float>(bytes.data() + i * sizeof(float));
  return true;
}

std::size_t singles_held(const kestrine::dao::Value& value) {
  return value.kind() == kestrine::dao::ValueKind::Binary ? value.as_bytes().size() / sizeof(float)
                                                          : 0;
}

kestrine::dao::Value singles_blob(const std::vector<float>& values) {
  return kestrine::dao::Value(processing::encode_window_values(values));
}

kestrine::dao::Value longs_blob(const std::vector<int32_t>& values) {
  kestrine::dao::Bytes bytes(values.size() * sizeof(int32_t));
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return kestrine::dao::Value(std::move(bytes));
}

}  // namespace orvex::eminv
