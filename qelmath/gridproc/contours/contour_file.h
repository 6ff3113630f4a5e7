// The binary contour file: framed records (a 4-byte byte count, the payload, the count
// again), little-endian. A header and an extent record, then a line header and a points
// record per contour line, then an end record whose point count is -1.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_file.h"

namespace qel::gridproc {

constexpr size_t CONTOUR_LABEL_WIDTH = 10;
constexpr std::string_view CONTOUR_FILE_TAG = "QEL_V3.0  ";

// One point of a contour line: offsets from the south-west grid node in map units and
// the slope of the surface across the line.
struct ContourPoint {
  float x = 0.0f, y = 0.0f, gradient = 0.0f;
};

// Single items at the file's current position, without record counts. A count below 1
// transfers nothing. Writers and readers return false when the bytes did not move.
bool write_int_item(ByteFile& f, int32_t v);
bool write_real_item(ByteFile& f, float v);
bool write_real_array(ByteFile& f, std::span<const float> v, int32_t count);
bool write_double_item(ByteFile& f, double v);
bool write_double_array(ByteFile& f, std::span<const double> v, int32_t count);
bool write_text_item(ByteFile& f, std::string_view text, int32_t count);
bool read_int_item(ByteFile& f, int32_t& v);
bool read_real_item(ByteFile& f, float& v);
bool read_double_item(ByteFile& f, double& v);
bool read_real_array(ByteFile& f, std::span<float> v, int32_t count);
bool read_text_item(ByteFile& f, std::string& text, int32_t count);

// Writes the records in order; every write is checked and a failure sticks.
class ContourFileWriter {
 public:
  explicit ContourFileWriter(ByteFile& file) : file_(file) {}
  void header();
  // x of the west and east columns, y of the south and north rows.
  void extent(const std::array<double, 4>& xy);
  // A line with the level's piece count and its 10-character label.
  void line(int32_t piece_count, std::string_view label, std::span<const ContourPoint> points);
  void end();
  bool ok() const { return ok_; }

 private:
  void frame(int32_t count) { ok_ = ok_ && write_int_item(file_, count); }
  ByteFile& file_;
  bool ok_ = true;
};

// A contour file read back whole.
struct ContourLine {
  int32_t piece_count = 0;
  int32_t label_length = 0;
  std::string label;
  std::vector<ContourPoint> points;
};
struct ContourFileContent {
  std::array<double, 4> extent{};
  std::vector<ContourLine> lines;
};

// nullopt for a damaged or truncated file (a byte count that is not the expected one,
// a missing end record or bytes after it).
std::optional<ContourFileContent> read_contour_file(const std::filesystem::path& path);

}  // namespace qel::gridproc
