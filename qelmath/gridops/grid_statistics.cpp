#include "gridops/grid_statistics.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "gridio/file_names.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "gridops/grid_convert.h"
#include "gridio/header_reader.h"

namespace qel {

namespace {

// Sums kept in double and shifted by the first valid value, so that a large mean with a
// small spread neither drifts nor cancels, and a constant grid has a deviation of 0.
class Accumulator {
 public:
  void add(double v) {
    if (n_ == 0) {
      shift_ = v;
      min_ = max_ = v;
    } else if (v < min_) {
      min_ = v;
    } else if (v > max_) {
      max_ = v;
    }
    const double d = v - shift_;
    sum_ += d;
    sum_sq_ += d * d;
    ++n_;
  }
  int64_t count() const { return n_; }
  double minimum() const { return min_; }
  double maximum() const { return max_; }
  double mean() const { return shift_ + sum_ / static_cast<double>(n_); }
  double deviation() const {
    const double n = static_cast<double>(n_);
    return std::sqrt(std::max(0.0, (sum_sq_ - sum_ * sum_ / n) / n));
  }

 private:
  int64_t n_ = 0;
  double shift_ = 0, min_ = 0, max_ = 0, sum_ = 0, sum_sq_ = 0;
};

// Reads `count` single reals from byte 513; 0, -1 at the end of the file, or errno.
int32_t read_cells(const std::filesystem::path& path, std::span<float> cells) {
  ByteFile f;
  if (!f.open(path, ByteFile::Mode::Read)) return f.error() != 0 ? f.error() : -1;
  const size_t bytes = cells.size() * sizeof(float);
  const int64_t got = f.read_some_at(geosoft::HEADER_BYTES, cells.data(), bytes);
  if (got < 0) return f.error() != 0 ? f.error() : -1;
  return static_cast<size_t>(got) == bytes ? 0 : -1;
}

}  // namespace

bool is_header_dummy(double v, double dummy, double tolerance) {
  return !std::isfinite(v) || std::fabs(v - dummy) <= tolerance;
}

int32_t grid_file_statistics(std::string_view file, const Ihdr& ihdr, Dhdr& dhdr,
                             GridStatistics& out) {
  if (file.empty()) return -1;
  const int32_t format = ihdr[ih::FORMAT];
  if (is_image_format(format) || (format == GRID_FORMAT_GEOSOFT && ihdr[ih::ELEMENT_SIZE] < 0))
    return -1;

  const int32_t nx = ihdr[ih::NX], ny = ihdr[ih::NY];
  ByteFile f;
  if (!f.open(to_path(std::string(file)), ByteFile::Mode::Read)) return STATS_UNREADABLE;

  Accumulator acc;
  int64_t dummies = 0;
  std::vector<float> row(static_cast<size_t>(std::max(nx, 0)));
  for (int32_t i = 1; i <= ny && nx > 0; ++i) {
    const int64_t pos = geosoft::element_position(ihdr[ih::SENSE], ihdr[ih::DATA_OFFSET],
                                                  ihdr[ih::ELEMENT_SIZE], nx, ny, i, 1);
    if (!f.read_at(pos - 1, row.data(), row.size() * sizeof(float))) return STATS_UNREADABLE;
    for (float v : row) {
      if (v > -1.0E30f && std::isfinite(v))
        acc.add(v);
      else
        ++dummies;
    }
  }

  GridStatistics s;
  s.valid = static_cast<int32_t>(acc.count());
  s.dummies = static_cast<int32_t>(dummies);
  if (acc.count() > 0) {
    s.minimum = static_cast<float>(acc.minimum());
    s.maximum = static_cast<float>(acc.maximum());
    s.mean = static_cast<float>(acc.mean());
    s.deviation = static_cast<float>(acc.deviation());
  }
  out = s;
  dhdr[dh::ZMIN] = s.minimum;
  dhdr[dh::ZMAX] = s.maximum;
  dhdr[dh::MEAN] = s.mean;
  dhdr[dh::STDDEV] = s.deviation;
  return 0;
}

int32_t grid_array_statistics(std::span<const float> grid, Ihdr& ihdr, Dhdr& dhdr) {
  const int32_t nx = ihdr[ih::NX], ny = ihdr[ih::NY];
  if (nx < 1 || ny < 1) return -1;
  const double dummy = dhdr[dh::DUMMY];
  const double tol = dummy_tolerance(dummy);
  const size_t cells = std::min(grid.size(), static_cast<size_t>(nx) * static_cast<size_t>(ny));

  Accumulator acc;
  int64_t dummies = 0;
  for (size_t i = 0; i < cells; ++i) {
    const double v = grid[i];
    if (is_header_dummy(v, dummy, tol))
      ++dummies;
    else
      acc.add(v);
  }
  if (acc.count() > 0) {
    dhdr[dh::ZMIN] = acc.minimum();
    dhdr[dh::ZMAX] = acc.maximum();
    dhdr[dh::MEAN] = acc.mean();
    dhdr[dh::STDDEV] = acc.deviation();
  } else {
    dhdr[dh::ZMIN] = dhdr[dh::ZMAX] = dhdr[dh::MEAN] = dhdr[dh::STDDEV] = DUMMY_R4;
  }
  ihdr[ih::VALID] = static_cast<int32_t>(acc.count());
  ihdr[ih::DUMMIES] = static_cast<int32_t>(dummies);
  return 0;
}

int32_t load_grid(std::string_view file, Ihdr& ihdr, Dhdr& dhdr, std::span<float> grid) {
  // The caller sized the array from the header it passed; nothing beyond it is written.
  const size_t capacity = std::min(grid.size(), static_cast<size_t>(std::max(ihdr[ih::NX], 0)) *
                                                    static_cast<size_t>(std::max(ihdr[ih::NY], 0)));
  if (file.empty()) return -1;

  gridio::GridHeader h;
  gridio::read_grid_header(file, h);
  ihdr = h.ihdr;
  dhdr = h.dhdr;
  const auto cells_of = [&](int32_t nx, int32_t ny) {
    return std::min(capacity,
                    static_cast<size_t>(std::max(nx, 0)) * static_cast<size_t>(std::max(ny, 0)));
  };

  // Only an uncompressed Geosoft grid of single reals stored in rows can be taken as it
  // stands; any other element type or layout goes through the conversion.
  const int32_t sense = ihdr[ih::SENSE];
  const bool direct = ihdr[ih::FORMAT] == GRID_FORMAT_GEOSOFT && ihdr[ih::ELEMENT_SIZE] == 4 &&
                      ihdr[ih::NUMBER_TYPE] == 2 && ihdr[ih::DATA_OFFSET] == 512 && sense != -1 &&
                      sense != 2 && sense != -3 && sense != 4;
  if (direct)
    return read_cells(to_path(std::string(file)), grid.first(cells_of(ihdr[ih::NX], ihdr[ih::NY])));

  const auto temp = temp_file_name("", "QZ_geoload_");
  if (!temp) return LOAD_NO_TEMP_FILE;
  const RemoveOnExit cleanup{*temp};  // on every path out of the loader
  ConvertWindow window{dhdr[dh::X0], dhdr[dh::X1], dhdr[dh::Y0], dhdr[dh::Y1], 1, 1};
  if (convert_to_working_grid(to_path(std::string(file)), *temp, ihdr, dhdr, window) != 0)
    return -1;
  return read_cells(*temp, grid.first(cells_of(ihdr[ih::NX_OUT], ihdr[ih::NY_OUT]))) == 0 ? 0 : -1;
}

}  // namespace qel
