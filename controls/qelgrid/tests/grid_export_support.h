// What the grid export tests share: a small work grid held in memory and sampled at
// cell centres as the numerical library's point values sample a work grid file, and
// requests for the grid writer built on it.
#pragma once

#include "qelgrid/export/grid_writer.h"
#include "qelgrid/export/output_grid.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace qelgrid::testing {

// The lines of a text file written by an export, each of which must end in CR LF.
inline std::vector<std::string> crlf_lines(const std::filesystem::path& p) {
  const std::string text = kestrine::testing::file_bytes(p);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << p << " does not end in CR LF";
  for (const std::string& line : lines)
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << p << ": " << line;
  return lines;
}

// The little-endian value at a byte offset of a file's bytes; 0 (and a failure) beyond them.
template <typename T>
T value_at(const std::string& bytes, size_t offset) {
  T v{};
  EXPECT_LE(offset + sizeof(T), bytes.size()) << "offset " << offset;
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof(T));
  return v;
}

struct MemoryWorkGrid {
  double xmin = 500000, ymin = 7000000;
  double dx = 25, dy = 25;
  int32_t nx = 3, ny = 2;
  // Rows from the south, each from the west; -1.0E32 where a cell has no value.
  std::vector<float> values;

  float at(int32_t column, int32_t row_from_south) const {
    return values[static_cast<size_t>(row_from_south * nx + column)];
  }
  // 10 x row + column + 0.25 (row 0 the north row, as the shared GDAL grids hold).
  static MemoryWorkGrid numbered(int32_t nx, int32_t ny, double dx, double dy) {
    MemoryWorkGrid g;
    g.nx = nx, g.ny = ny, g.dx = dx, g.dy = dy;
    for (int32_t r = 0; r < ny; ++r)
      for (int32_t c = 0; c < nx; ++c)
        g.values.push_back(static_cast<float>(10 * (ny - 1 - r) + c + 0.25));
    return g;
  }
  gridexport::OutputGrid output_grid() const {
    gridexport::OutputGrid o;
    o.xmin = xmin, o.dx = dx, o.nx = nx, o.xmax = xmin + (nx - 1) * dx;
    o.ymin = ymin, o.dy = dy, o.ny = ny, o.ymax = ymin + (ny - 1) * dy;
    o.zmin = 1e30f, o.zmax = -1e30f;
    for (const float v : values) {
      if (gridexport::is_dummy_value(v)) continue;
      o.zmin = std::min(o.zmin, v), o.zmax = std::max(o.zmax, v);
    }
    return o;
  }
  // The value at each point's cell centre, -1.0E32 away from one; every call counted.
  gridexport::GridRowSampler sampler(int* calls = nullptr) const {
    return [g = *this, calls](const std::string&, const viewer::GridIntegerHeader&,
                              const viewer::GridRealHeader&, std::span<const double> x,
                              std::span<const double> y, std::span<float> out) -> int32_t {
      if (calls) ++*calls;
      for (size_t i = 0; i < out.size(); ++i) {
        const double c = (x[i] - g.xmin) / g.dx, r = (y[i] - g.ymin) / g.dy;
        const bool centre =
            std::fabs(c - std::round(c)) < 1e-9 && std::fabs(r - std::round(r)) < 1e-9;
        const auto ci = static_cast<int32_t>(std::lround(c)),
                   ri = static_cast<int32_t>(std::lround(r));
        out[i] = centre && ci >= 0 && ci < g.nx && ri >= 0 && ri < g.ny ? g.at(ci, ri)
                                                                        : gridexport::kSampledDummy;
      }
      return 0;
    };
  }
};

// A request of the grid writer for the memory grid: the headers are not read by its
// sampler.
struct MemoryGridRequest {
  viewer::GridIntegerHeader ihdr{};
  viewer::GridRealHeader dhdr{};
  gridexport::OutputGrid grid;
  gridexport::GridWriteRequest request;
  std::vector<int32_t> percents;

  MemoryGridRequest(const MemoryWorkGrid& g, int32_t code, const std::string& path)
      : grid(g.output_grid()) {
    request.output_path = path;
    request.format_code = code;
    request.grid = &grid;
    request.ihdr = &ihdr;
    request.dhdr = &dhdr;
    request.sample_row = g.sampler();
    request.progress.advance = [this](int32_t p) { percents.push_back(p); };
  }
};

}  // namespace qelgrid::testing
