// Small helpers shared by the grid header parsers: byte decoding, locale-free number
// parsing, text normalisation and the lookup of side files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/numbers.h"
#include "base/paths.h"
#include "base/text.h"
#include "common/byte_file.h"
#include "gridio/binary/byte_order.h"
#include "gridio/text/text_lines.h"

namespace qel::gridio {

// Values at a 0-based offset of a byte buffer, least / most significant byte first.
inline int16_t le_i16(const unsigned char* p) { return load_host<int16_t>(p); }
inline int32_t le_i32(const unsigned char* p) { return load_host<int32_t>(p); }
inline float le_r4(const unsigned char* p) { return load_host<float>(p); }
inline double le_r8(const unsigned char* p) { return load_host<double>(p); }
inline uint32_t be_u32(const unsigned char* p) { return load_big_endian<uint32_t>(p); }
inline int32_t be_i32(const unsigned char* p) { return load_big_endian<int32_t>(p); }
inline float be_r4(const unsigned char* p) { return load_big_endian<float>(p); }

// Integer part of a real, 0 when it is not finite or does not fit an int32.
int32_t int_part(double v);

// A number as headers write it: kestrine::base::parse_header_real.
inline std::optional<double> parse_real(std::string_view text) {
  return kestrine::base::parse_header_real(text);
}
// An integer, surrounding blanks allowed.
std::optional<int32_t> parse_int(std::string_view text);
// A fixed-width field: blank counts as 0, otherwise as parse_real.
std::optional<double> parse_field(std::string_view text);

// Without surrounding blanks, tabs and line ends; upper-cased ASCII letters.
inline std::string_view trim(std::string_view s) { return kestrine::base::trim_white(s); }
inline std::string upper(std::string_view s) { return kestrine::base::ascii_upper(s); }
// TAB to blank, leading blanks removed, upper-cased: the form keyword tests run on.
std::string normalise(std::string_view line);
// Blank- or comma-separated words.
std::vector<std::string_view> words(std::string_view s, bool commas = false);
// Columns first..last (1-based) of a line; missing columns read as blanks.
std::string_view columns(std::string_view line, size_t first, size_t last);

// Name pieces, accepting "/" and "\" alike as separators.
inline std::string_view base_name(std::string_view path) {
  return kestrine::base::file_name_part(path);
}
// Upper-cased extension of the base name from its last "." on (at most 16
// characters, the dot included); empty when the base name has no dot.
std::string upper_extension(std::string_view path);

// A side file named from another: the exact name when it exists, otherwise a file of
// the same folder whose name matches ignoring case.
std::optional<std::filesystem::path> find_side_file(const std::filesystem::path& wanted);

}  // namespace qel::gridio
