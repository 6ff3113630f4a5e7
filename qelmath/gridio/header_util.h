// Small helpers shared by the grid header parsers: byte decoding, locale-free number
// parsing, text normalisation and the lookup of side files.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_file.h"
#include "gridio/byte_order.h"
#include "gridio/text_lines.h"

namespace qel::gridio {

// Little-endian values at a 0-based offset of a byte buffer.
inline int16_t le_i16(const unsigned char* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline int32_t le_i32(const unsigned char* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline float le_r4(const unsigned char* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
inline double le_r8(const unsigned char* p) {
  double v;
  std::memcpy(&v, p, 8);
  return v;
}
// Values stored most significant byte first.
inline uint32_t be_u32(const unsigned char* p) { return static_cast<uint32_t>(reversed_i4(p)); }
inline int32_t be_i32(const unsigned char* p) { return reversed_i4(p); }
inline float be_r4(const unsigned char* p) { return reversed_r4(p); }

// Integer part of a real, 0 when it is not finite or does not fit an int32.
int32_t int_part(double v);

// A number written in plain text ("12", "-1.5e3", "2.0D+02"), surrounding blanks
// allowed, '.' always the decimal point.
std::optional<double> parse_real(std::string_view text);
std::optional<int32_t> parse_int(std::string_view text);
// A fixed-width field: blank counts as 0, otherwise as parse_real.
std::optional<double> parse_field(std::string_view text);

std::string_view trim(std::string_view s);
std::string upper(std::string_view s);
// TAB to blank, leading blanks removed, upper-cased: the form keyword tests run on.
std::string normalise(std::string_view line);
// Blank- or comma-separated words.
std::vector<std::string_view> words(std::string_view s, bool commas = false);
// Columns first..last (1-based) of a line; missing columns read as blanks.
std::string_view columns(std::string_view line, size_t first, size_t last);

// Name pieces, accepting "/" and "\" alike as separators.
std::string_view base_name(std::string_view path);
// Upper-cased extension of the base name from its last "." on (at most 16
// characters, the dot included); empty when the base name has no dot.
std::string upper_extension(std::string_view path);

// A side file named from another: the exact name when it exists, otherwise a file of
// the same folder whose name matches ignoring case.
std::optional<std::filesystem::path> find_side_file(const std::filesystem::path& wanted);

}  // namespace qel::gridio
