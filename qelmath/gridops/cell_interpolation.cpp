#include "gridops/cell_interpolation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridops/point_sampling.h"

namespace qel {
namespace {

constexpr float DUMMY_BELOW = -1.0E30f;
constexpr float NEAR_NODE = 0.01f;

bool transformed(int32_t logtype) {
  return logtype == cell_log::NATURAL || logtype == cell_log::SIGN_PRESERVING;
}

float forward(int32_t logtype, float v) {
  if (logtype == cell_log::NATURAL) return v > 0 ? static_cast<float>(std::log(double{v})) : -18.0f;
  if (v > 1) return static_cast<float>(1.0 + std::log(double{v}));
  if (v < -1) return static_cast<float>(-1.0 - std::log(-double{v}));
  return v;
}

float inverse(int32_t logtype, float w) {
  if (logtype == cell_log::NATURAL) return static_cast<float>(std::exp(double{w}));
  if (w > 1) return static_cast<float>(std::exp(double{w} - 1.0));
  if (w < -1) return static_cast<float>(-std::exp(-double{w} - 1.0));
  return w;
}

// Where the nodes come from: columns 1..NC from the west, rows 1..NR from the south.
class NodeSource {
 public:
  NodeSource(const Ihdr& h, std::span<const float> grid, ByteFile* file)
      : nc_(h[ih::NX]),
        nr_(h[ih::NY]),
        sense_(h[ih::SENSE]),
        offset_(h[ih::DATA_OFFSET]),
        es_(h[ih::ELEMENT_SIZE]),
        grid_(grid),
        file_(file) {}

  int32_t columns() const { return nc_; }
  int32_t rows() const { return nr_; }

  // The node's value, -1.0E32 outside the grid; non-finite values count as dummies.
  float at(int32_t c, int32_t r) const {
    if (c < 1 || c > nc_ || r < 1 || r > nr_) return DUMMY_R4;
    float v = DUMMY_R4;
    if (file_ != nullptr) {
      const int64_t pos = geosoft::element_position(sense_, offset_, es_, nc_, nr_, r, c);
      if (!file_->read_at(pos - 1, &v, sizeof v)) return DUMMY_R4;
    } else {
      const int64_t stored_row = sense_ == -2 ? nr_ - r : r - 1;
      const auto i = static_cast<size_t>(stored_row * nc_ + (c - 1));
      if (i >= grid_.size()) return DUMMY_R4;
      v = grid_[i];
    }
    return std::isfinite(v) ? v : DUMMY_R4;
  }

 private:
  int32_t nc_, nr_, sense_, offset_, es_;
  std::span<const float> grid_;
  ByteFile* file_;
};

// The 4 x 4 nodes around a cell, with dummies filled and the column polynomials formed;
// kept while consecutive points stay in the cell.
class CellBlock {
 public:
  bool holds(int32_t c, int32_t r) const { return c == c_ && r == r_; }

  void load(const NodeSource& src, int32_t c, int32_t r, float v, int32_t logtype) {
    // b[j + 1][k + 1] is the node of row r + j and column c + k.
    std::array<std::array<float, 4>, 4> b;
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) {
        float w = src.at(c + k - 1, r + j - 1);
        if (transformed(logtype) && w > DUMMY_BELOW) w = forward(logtype, w);
        b[j][k] = w;
      }
    }
    // Each dummy takes the value of a neighbour nearer the centre, in this order, so an
    // edge or a hole never spreads into the result.
    auto fill = [&b](int j, int k, float source) {
      if (b[j + 1][k + 1] < DUMMY_BELOW) b[j + 1][k + 1] = source;
    };
    auto B = [&b](int j, int k) { return b[j + 1][k + 1]; };
    fill(0, 0, v);
    fill(-1, 0, B(0, 0));
    fill(-1, -1, B(-1, 0));
    fill(-1, 1, B(-1, 0));
    fill(-1, 2, B(-1, 1));
    fill(0, -1, B(0, 0));
    fill(0, 1, B(0, 0));
    fill(0, 2, B(0, 1));
    fill(1, 0, B(0, 0));
    fill(1, -1, B(1, 0));
    fill(1, 1, B(1, 0));
    fill(1, 2, B(1, 1));
    fill(2, 0, B(1, 0));
    fill(2, -1, B(2, 0));
    fill(2, 1, B(2, 0));
    fill(2, 2, B(2, 1));
    for (int k = 0; k < 4; ++k) {
      const float p0 = b[0][k], p1 = b[1][k], p2 = b[2][k], p3 = b[3][k];
      a_[k] = {p1, -0.5f * p0 + 0.5f * p2, p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3,
               1.5f * (p1 - p2) + (-0.5f * p0 + 0.5f * p3)};
    }
    c_ = c;
    r_ = r;
  }

  float value(double fx, double fy) const {
    std::array<float, 4> q;
    for (int k = 0; k < 4; ++k) {
      const auto& a = a_[k];
      q[k] = static_cast<float>(a[0] + fy * (a[1] + fy * (double{a[2]} + fy * a[3])));
    }
    const float b1 = 0.5f * (q[2] - q[0]);
    const float b2 = q[0] - 2.5f * q[1] + 2.0f * q[2] - 0.5f * q[3];
    const float b3 = 1.5f * (q[1] - q[2]) + 0.5f * (q[3] - q[0]);
    return static_cast<float>(q[1] + fx * (b1 + fx * (double{b2} + fx * b3)));
  }

 private:
  int32_t c_ = -1, r_ = -1;
  std::array<std::array<float, 4>, 4> a_{};
};

}  // namespace

int32_t geo_cell_interpolation(int32_t mode, const std::string& grid_file, const Ihdr& ihdr,
                               const Dhdr& dhdr, std::span<const float> grid, int32_t& logtype,
                               int32_t npts, std::span<const double> x, std::span<const double> y,
                               std::span<float> values) {
  const bool from_file = mode == 0;
  if ((from_file && grid_file.empty()) || npts == 0) return -1;
  if (npts < 0) logtype = cell_log::NATURAL;
  const size_t n =
      std::min({static_cast<size_t>(std::llabs(int64_t{npts})), x.size(), y.size(), values.size()});
  for (size_t i = 0; i < n; ++i) values[i] = DUMMY_R4;

  const int32_t nc = ihdr[ih::NX], nr = ihdr[ih::NY];
  ByteFile file;
  if (from_file) {
    // Only 4-byte reals can be read; the header must describe what the file holds.
    if (ihdr[ih::ELEMENT_SIZE] != 4 || ihdr[ih::DATA_OFFSET] < 0) return -1;
    const int64_t needed =
        int64_t{ihdr[ih::DATA_OFFSET]} + 4 * int64_t{std::max(nc, 0)} * int64_t{std::max(nr, 0)};
    if (!points::open_grid_input(file, to_path(grid_file), needed)) return -1;
  }
  const NodeSource src(ihdr, grid, from_file ? &file : nullptr);

  const double x0 = dhdr[dh::X0], x1 = dhdr[dh::X1], y0 = dhdr[dh::Y0], y1 = dhdr[dh::Y1];
  const double dx = dhdr[dh::DX], dy = dhdr[dh::DY];
  const bool log = transformed(logtype);
  CellBlock block;
  for (size_t i = 0; i < n; ++i) {
    if (!points::inside_extent(x[i], y[i], x0, x1, y0, y1, dx, dy)) continue;
    // Nearest node first: its value decides whether the point has one at all.
    int32_t c = points::limited_trunc((x[i] - x0 + dx / 2) / dx, 0, nc - 1) + 1;
    int32_t r = points::limited_trunc((y[i] - y0 + dy / 2) / dy, 0, nr - 1) + 1;
    double fx = (x[i] - x0 - (c - 1) * dx) / dx;
    double fy = (y[i] - y0 - (r - 1) * dy) / dy;
    float v = src.at(c, r);
    if (log && v > DUMMY_BELOW) v = forward(logtype, v);
    if (std::abs(fx) + std::abs(fy) < double{NEAR_NODE}) {
      values[i] = log && v > DUMMY_BELOW ? inverse(logtype, v) : v;
      continue;
    }
    if (v < DUMMY_BELOW) {
      values[i] = v;
      continue;
    }
    if (fx < 0) --c, fx += 1;
    if (fy < 0) --r, fy += 1;
    if (!block.holds(c, r)) block.load(src, c, r, v, logtype);
    float w = block.value(fx, fy);
    if (log && w > DUMMY_BELOW) w = inverse(logtype, w);
    values[i] = w;
  }
  return 0;
}

}  // namespace qel
