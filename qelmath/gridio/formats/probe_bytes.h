// Small checks on the first bytes of a file that several content probes make.
#pragma once

#include <cstring>
#include <span>
#include <string_view>

#include "gridio/header_util.h"

namespace qel::gridio {

inline bool starts_with(std::span<const unsigned char> b, std::string_view s) {
  return b.size() >= s.size() && std::memcmp(b.data(), s.data(), s.size()) == 0;
}

// Two positive counts and a registration of 0 or 1: the shape of a GMT native header.
// Bytes of this shape that fail the GMT checks are neither Newmont nor ZMap.
inline bool gmt_shaped(std::span<const unsigned char> b) {
  if (b.size() < 12 || le_i32(b.data()) <= 0 || le_i32(b.data() + 4) <= 0) return false;
  const int32_t node = le_i32(b.data() + 8);
  return node == 0 || node == 1;
}

}  // namespace qel::gridio
