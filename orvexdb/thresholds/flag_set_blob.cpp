#include "thresholds/flag_set_blob.h"

#include <algorithm>

namespace orvex::thresholds {

namespace dao = kestrine::dao;

namespace {

bool on(const dao::Value& v) { return !v.is_null() && v.as_bool(); }

void put(dao::Bytes& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

int32_t get(const dao::Bytes& in, size_t at) {
  uint32_t u = 0;
  for (size_t k = 0; k < 4; ++k) u |= static_cast<uint32_t>(in[at + k]) << (8 * k);
  return static_cast<int32_t>(u);
}

}  // namespace

int32_t flag_word(const dao::Value& use_reading, const dao::Value& use_res,
                  const dao::Value& use_ip, const dao::Value& data_mask) {
  return (on(use_reading) ? 64 : 0) + (on(use_res) ? 32 : 0) + (on(use_ip) ? 16 : 0) +
         (data_mask.is_null() ? 0 : data_mask.as_long());
}

RestoredFlags restored_flags(int32_t word) {
  return {(word & 64) != 0, (word & 32) != 0, (word & 16) != 0, word % 16};
}

dao::Bytes encode_flag_set(const std::vector<ReadingFlags>& flags) {
  dao::Bytes out;
  out.reserve(flags.size() * 8);
  for (const ReadingFlags& f : flags) {
    put(out, f.reading_id);
    put(out, f.word);
  }
  return out;
}

std::vector<ReadingFlags> decode_flag_set(const dao::Bytes& blob, int32_t count) {
  const size_t whole = blob.size() / 8;
  const size_t n = count > 0 ? std::min(whole, static_cast<size_t>(count)) : 0;
  std::vector<ReadingFlags> flags;
  flags.reserve(n);
  for (size_t i = 0; i < n; ++i) flags.push_back({get(blob, i * 8), get(blob, i * 8 + 4)});
  return flags;
}

}  // namespace orvex::thresholds
