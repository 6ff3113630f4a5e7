#include "raster/geotiff_conversion.h"

#include "base/numbers.h"
#include "raster/raster_georeference.h"
#include "raster/tiff_file_bytes.h"
#include "raster/tiff_sample_rows.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"
#include "base/pattern_format.h"
#include "text/text_basics.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kestrine::raster {
namespace {

constexpr float kDummy = -1e32f;

// The image rows (from the top) and columns that go into the grid.
struct CellRange {
  uint32_t col_first = 0, col_last = 0, row_first = 0, row_last = 0;
  uint32_t step_x = 1, step_y = 1;
  uint32_t columns() const { return (col_last - col_first) / step_x + 1; }
  uint32_t rows() const { return (row_last - row_first) / step_y + 1; }
  uint32_t span() const { return col_last - col_first + 1; }
};

// Thins the range to every step-th column from the west and row from the south, and
// moves the georeference (which describes the range's outer cells) onto the cells kept.
void apply_step(CellRange& range, RasterGeoreference& g, CellStep step) {
  range.step_x = static_cast<uint32_t>(step.x);
  range.step_y = static_cast<uint32_t>(step.y);
  const uint32_t ncols = range.columns(), nrows = range.rows();
  range.col_last = range.col_first + (ncols - 1) * range.step_x;
  range.row_first = range.row_last - (nrows - 1) * range.step_y;
  const double cx = std::fabs(g.cell_x) * step.x, cy = std::fabs(g.cell_y) * step.y;
  g.x_max = g.x_min + (ncols - 1) * cx;
  g.y_max = g.y_min + (nrows - 1) * cy;
  g.cell_x = cx;
  g.cell_y = std::copysign(cy, g.cell_y);
}

// A pick of the first cell along an axis: before the image it starts at 0, beyond the
// last cell it misses.
std::optional<double> first_cell(double v, double n) {
  if (std::isnan(v) || v > n - 1) return std::nullopt;
  return v < 0 ? 0 : v;
}
std::optional<double> last_cell(double v, double n) {
  if (std::isnan(v) || v < 0) return std::nullopt;
  return v > n - 1 ? n - 1 : v;
}

// The window's cells with the georeference moved onto them; nothing when the window
// misses the image or the georeference has no positive cell sizes.
std::optional<CellRange> window_cells(const MapWindow& w, RasterGeoreference& g, uint32_t width,
                                      uint32_t height) {
  normalise_georeference(g, static_cast<int32_t>(width), static_cast<int32_t>(height));
  if (!(g.cell_x > 0) || !(g.cell_y > 0)) return std::nullopt;
  auto R = kestrine::base::round_half_even;
  const double cx = g.cell_x, cy = g.cell_y;
  const auto c0 = first_cell(R((w.x_min - g.x_min - cx / 2) / cx), width);
  const auto c1 = last_cell(R((w.x_max - g.x_min - cx / 2) / cx), width);
  const auto r1 = last_cell(R((g.y_max - w.y_min - cy / 2) / cy), height);
  const auto r0 = first_cell(R((g.y_max - w.y_max - cy / 2) / cy), height);
  // An inverted window holds no cells either.
  if (!c0 || !c1 || !r0 || !r1 || *c0 > *c1 || *r0 > *r1) return std::nullopt;
  CellRange range{uint32_t(*c0), uint32_t(*c1), uint32_t(*r0), uint32_t(*r1)};
  const double x0 = g.x_min, y1 = g.y_max;
  g.x_max = x0 + range.col_last * cx;
  g.x_min = x0 + range.col_first * cx;
  g.y_min = y1 - range.row_last * cy;
  g.y_max = y1 - range.row_first * cy;
  g.cell_y = -cy;
  return range;
}

// Count, mean and standard deviation of the values written, in double precision.
struct ValueStatistics {
  int64_t count = 0;
  double mean = 0, m2 = 0;
  void add(double v) {
    ++count;
    const double d = v - mean;
    mean += d / double(count);
    m2 += d * (v - mean);
  }
  double stddev() const { return count > 0 ? std::sqrt(m2 / double(count)) : 0; }
};

// The grid of the range's cells, south row first; NoData, NaN and values the grid cannot
// hold as valid become dummies.
std::vector<float> read_grid(TiffFileBytes& file, const GeoTiffHeader& h, const CellRange& range,
                             ValueStatistics& stats) {
  TiffSampleRows rows(file, h.layout);
  const uint32_t ncols = range.columns(), nrows = range.rows();
  std::vector<float> grid(size_t{ncols} * nrows, kDummy);
  const bool has_nodata = h.null_from_tag;
  const double nodata = has_nodata ? rows.in_sample_type(h.null_value_exact) : 0;
  std::vector<double> samples;
  for (uint32_t rel = 0; rel < nrows; ++rel) {
    rows.read(range.row_first + rel * range.step_y, range.col_first, range.span(), samples);
    float* out = grid.data() + size_t{nrows - 1 - rel} * ncols;
    for (uint32_t c = 0; c < ncols; ++c) {
      const double s = samples[size_t{c} * range.step_x];
      if (has_nodata && s == nodata) continue;
      const float v = static_cast<float>(s);
      if (!std::isfinite(v) || v <= -1e30f) continue;
      out[c] = v;
      stats.add(v);
    }
  }
  return grid;
}

// The statistics fields of the grid header, rewritten in place: the number of valid
// cells, the least and greatest value, the mean (twice) and the standard deviation.
void write_statistics(const std::string& grid_path, const ValueStatistics& stats, float z_min,
                      float z_max) {
  std::fstream f(grid_path, std::ios::in | std::ios::out | std::ios::binary);
  if (!f) throw std::runtime_error("The grid " + grid_path + " could not be reopened.");
  // The header is little-endian, as the host is.
  uint8_t bytes[24];
  const auto mean = static_cast<float>(stats.mean);
  const auto count = static_cast<int32_t>(stats.count);
  const float values[] = {z_min, z_max, mean, mean, static_cast<float>(stats.stddev())};
  std::memcpy(bytes, &count, 4);
  std::memcpy(bytes + 4, values, sizeof values);
  f.seekp(156);
  f.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  f.flush();
  if (!f)
    throw std::runtime_error("The statistics of the grid " + grid_path + " could not be written.");
}

// The grid written through the numerical library's grid writer; its status.
int32_t write_grid(const std::string& output_path, const std::vector<float>& grid,
                   const CellRange& range, const RasterGeoreference& g, float& z_min,
                   float& z_max) {
  // The caller has loaded the numerical library: the program at start-up, a control's
  // host before it loads a grid.
  const auto geoout = kestrine::qelmath::qelmath_calls().GEOOUT;
  if (!geoout) throw std::runtime_error("The numerical library is not available.");
  const auto name = kestrine::qelmath::text_arg(output_path);
  const int32_t mode = 0, kx = -2, transform = 0;
  const int32_t ne = static_cast<int32_t>(range.columns());
  const int32_t nv = static_cast<int32_t>(range.rows());
  const double x0 = g.x_min, y0 = g.y_min, de = g.cell_x, dv = std::fabs(g.cell_y);
  const float dummy = kDummy;
  int32_t status = -1;
  geoout(name.data, name.length, &mode, &ne, &nv, grid.data(), &kx, &x0, &y0, &de, &dv, &dummy,
         &transform, &z_min, &z_max, &status);
  return status;
}

int32_t convert_data(const std::string& path, const MapWindow& window,
                     const std::string& output_path, GeoTiffHeader& h, CellStep step) {
  const uint32_t width = h.layout.width, height = h.layout.height;
  CellRange range{0, width - 1, 0, height - 1};
  if (window.use) {
    auto cells = window_cells(window, h.geo, width, height);
    if (!cells) return -1;
    range = *cells;
  }
  if (step.x != 1 || step.y != 1) apply_step(range, h.geo, step);
  if (uint64_t{range.columns()} * range.rows() > uint64_t{INT32_MAX})
    throw std::runtime_error("The image is too large for one grid.");
  TiffFileBytes file(path);
  if (!file.is_open()) throw std::runtime_error("The file " + path + " cannot be opened.");
  ValueStatistics stats;
  const std::vector<float> grid = read_grid(file, h, range, stats);
  // From here on the output is being written: a failure leaves no half-written grid.
  float z_min = 0, z_max = 0;
  int32_t status = -1;
  try {
    status = write_grid(output_path, grid, range, h.geo, z_min, z_max);
    if (status == 0 && stats.count > 0) write_statistics(output_path, stats, z_min, z_max);
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(output_path, ec);
    throw;
  }
  if (status != 0) {
    std::error_code ec;
    std::filesystem::remove(output_path, ec);
    return status;
  }
  if (stats.count > 0) {
    h.z_min = z_min;
    h.z_max = z_max;
    h.z_mean = static_cast<float>(stats.mean);
    h.z_stddev = static_cast<float>(stats.stddev());
  }
  return 0;
}

// P(): one decimal, padded or cut to 12 characters.
std::string P(double v) {
  return kestrine::text::pad_left(kestrine::base::format_pattern(v, "0.0"), 12);
}

}  // namespace

std::string section_transform_path(const std::string& tiff_path) {
  return kestrine::paths::folder_of_path(tiff_path) + kestrine::paths::file_base_name(tiff_path) +
         ".crd";
}

bool write_section_transform_file(const std::string& tiff_path, const GeoTiffHeader& h) {
  const std::string name = section_transform_path(tiff_path);
  std::error_code ec;
  if (std::filesystem::exists(name, ec)) return true;
  const auto& g = h.geo;
  const std::string text = std::string("     Station        Depth         East        North\r\n") +
                           P(g.x_min) + " " + P(g.y_max) + " " + P(h.start_x) + " " + P(h.start_y) +
                           "\r\n" + P(g.x_max) + " " + P(g.y_max) + " " + P(h.end_x) + " " +
                           P(h.end_y) + "\r\n" + " 0 1\r\n";
  {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (out) {
      out << text;
      out.flush();
      if (out) return true;
    }
  }
  std::filesystem::remove(name, ec);
  return false;
}

void convert_geotiff(int32_t mode, const std::string& path, const MapWindow& window,
                     const std::string& output_path, GeoTiffHeader& header, int32_t& status,
                     CellStep step) {
  if (step.x < 1 || step.y < 1) {
    status = -1;
    return;
  }
  read_geotiff_header(false, path, header, status);
  if (status != 0) return;
  status = -1;
  std::error_code ec;
  if (std::filesystem::equivalent(path, output_path, ec)) {
    kestrine::errors::show_error(
        "",
        kestrine::errors::ErrorInfo("The converted file would replace the image " + path + "."));
    return;
  }
  // The transform file serves other tools; the conversion does not depend on it.
  if (mode == convert_with_section_file && header.three_tie_points)
    write_section_transform_file(path, header);
  // The header gives the centres of the outer pixels already: with the pixel positions
  // cleared, normalising keeps them.
  if (header.is_georeferenced) {
    auto& g = header.geo;
    g.pixel_x_first = g.pixel_x_last = g.pixel_y_first = g.pixel_y_last = 0;
  }
  if (!header.is_data) {
    RasterPicture picture;
    load_raster_picture(path, true, output_path, window, header.geo, picture, status);
    return;
  }
  try {
    status = convert_data(path, window, output_path, header, step);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("", e);
    status = -1;
  }
}

}  // namespace kestrine::raster
