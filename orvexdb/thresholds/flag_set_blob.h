// The stored form of a saved flag set: one 8-byte record per reading, its ReadingID and
// its flag word, both 32-bit signed little-endian, and nothing else. The word is 64 for
// UseReading on, plus 32 for UseRes, plus 16 for UseIP, plus the DataMask value.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <vector>

namespace orvex::thresholds {

struct ReadingFlags {
  int32_t reading_id = 0;
  int32_t word = 0;
};

// The word of a reading's four stored values; a Null flag counts as off and a Null
// DataMask as 0.
int32_t flag_word(const kestrine::dao::Value& use_reading, const kestrine::dao::Value& use_res,
                  const kestrine::dao::Value& use_ip, const kestrine::dao::Value& data_mask);

// What a word restores: the three flags on or off, and DataMask as the word modulo 16.
struct RestoredFlags {
  bool use_reading = false, use_res = false, use_ip = false;
  int32_t data_mask = 0;
};
RestoredFlags restored_flags(int32_t word);

kestrine::dao::Bytes encode_flag_set(const std::vector<ReadingFlags>& flags);
// The first `count` records of the blob, never more than the blob holds whole.
std::vector<ReadingFlags> decode_flag_set(const kestrine::dao::Bytes& blob, int32_t count);

}  // namespace orvex::thresholds
