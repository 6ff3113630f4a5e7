#include "eminv/records/em_blobs.h"

#include "base/byte_order.h"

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

}  // namespace orvex::eminv
