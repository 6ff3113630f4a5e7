// Readers of the cell data of text grid files (GXF plain and compressed, $$GRID$$,
// ArcInfo ASCII, Surfer ASCII and ZMap). The conversion to the working grid calls them
// once per stored vector, in file order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/grid_header.h"
#include "gridio/text/text_lines.h"

namespace qel {

// One number as a list-directed read takes it: a "D" exponent counts as "E", a
// leading "+" is allowed, "NaN" and "Inf" are read as such. Nothing for other text;
// a magnitude beyond the single range reads as infinity.
std::optional<float> parse_list_real(std::string_view field);

// The widest compressed GXF value: nine base-90 characters still fit a 64-bit integer
// whatever bytes they are, ten do not.
inline constexpr int32_t kGxfMaxCompressedWidth = 9;

// Reads lines until n compressed GXF values (base 90, w characters each) are decoded
// into out; a dummy is -1. 0, or -1 when a line cannot be read or w is wider than
// kGxfMaxCompressedWidth.
int32_t read_gxf_compressed_row(TextLines& lines, int32_t w, std::span<int64_t> out);

// Reads lines until the n values of one $$GRID$$ row (w characters each) are in buf,
// which may then hold more values carried by the row's last line. Line mode 3 reads a
// fixed number of values per line. 0, or -1 when a line cannot be read.
int32_t read_dollar_grid_row(TextLines& lines, int32_t mode, int32_t w, int32_t n,
                             std::string& buf);

// The cell a $$GRID$$ value of w characters stands for (base 64 from ':', "zzz" a dummy).
float decode_dollar_grid_value(std::string_view chars, double base, double mult);

// The text file of one grid, read vector by vector.
class TextGridReader {
 public:
  bool open(const std::filesystem::path& path) { return lines_.open(path); }
  TextLines& lines() { return lines_; }

  // Skips the header lines of the format (IHDR slots 1, 4) as its driver says: 0, -27
  // (GXF without a "#GRID" line) or -1001 (ZMap header missing or not ended by "@").
  int32_t skip_header(const Ihdr& ihdr);
  // Skips up to n lines.
  void skip_lines(int64_t n);
  // Skips lines up to and including the first whose header-length record holds
  // `word`, ignoring case; false when no line does.
  bool skip_past_line_with(std::string_view word);

  // A list-directed read of out.size() values over as many lines as needed; the rest
  // of the line holding the last value is skipped. False at the end of the file or on
  // a value that cannot be read.
  bool read_list(std::span<float> out);

  // One ZMap column of out.size() values (dummies already -1.0E32, north first as
  // stored). 0; -1000 - k when a field is not a number; -m when data line m of the
  // file cannot be read.
  int32_t read_zmap_column(const Ihdr& ihdr, const Dhdr& dhdr, std::span<float> out, int32_t k);

 private:
  TextLines lines_;
  std::string zline_;
  int32_t zfield_ = -1;  // next ZMap field on zline_; -1 before the first column
};

}  // namespace qel
