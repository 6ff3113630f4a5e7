#include "render/point_values/bicubic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridops/point_sampling.h"

namespace qel {
namespace {

constexpr float ON_NODE = 0.001f;

bool dummy(float v) { return v < -1.0E30f; }

// Geometry of the grid the points fall on, and which of its nodes are present.
struct Layout {
  double x0, x1, y0, y1, dx, dy;
  int32_t nc, nr;
  int32_t present_columns, present_rows;
  bool geo;  // geo forms copy a dummy anchor at its node; grid forms never give one
};

// Node (i, j), 0-based from the west and the south; only called for present nodes.
using NodeFn = std::function<float(int32_t, int32_t)>;

template <typename T>
T catmull_rom(const std::array<T, 4>& p, T s) {
  const T s2 = s * s, s3 = s2 * s;
  return p[0] * (-s3 + T(2) * s2 - s) / T(2) + p[1] * (T(3) * s3 - T(5) * s2 + T(2)) / T(2) +
         p[2] * (T(-3) * s3 + T(4) * s2 + s) / T(2) + p[3] * (s3 - s2) / T(2);
}

template <typename T>
float point_value(const Layout& g, const NodeFn& node, double x, double y) {
  if (!points::inside_extent(x, y, g.x0, g.x1, g.y0, g.y1, g.dx, g.dy)) return DUMMY_R4;
  int32_t i = points::limited_trunc((x - g.x0) / g.dx, 0, g.nc - 1);
  int32_t j = points::limited_trunc((y - g.y0) / g.dy, 0, g.nr - 1);
  T fx = static_cast<T>((x - g.x0 - i * g.dx) / g.dx);
  T fy = static_cast<T>((y - g.y0 - j * g.dy) / g.dy);
  auto present = [&g](int32_t c, int32_t r) {
    return c >= 0 && c < g.present_columns && r >= 0 && r < g.present_rows;
  };
  // An anchor beyond the caller's array has nothing to read.
  if (!present(i, j)) return DUMMY_R4;
  const float a = node(i, j);
  const bool on_node = std::abs(fx) + std::abs(fy) < static_cast<T>(ON_NODE);
  if (g.geo) {
    if (on_node) return a;
    if (dummy(a)) return DUMMY_R4;
  } else {
    if (dummy(a)) return DUMMY_R4;
    if (on_node) return a;
  }
  if (fx < 0 && i > 0) --i, fx += 1;
  if (fy < 0 && j > 0) --j, fy += 1;

  std::array<T, 4> rows;
  for (int r = 0; r < 4; ++r) {
    std::array<float, 4> v;
    for (int c = 0; c < 4; ++c) {
      const int32_t ci = i + c - 1, rj = j + r - 1;
      v[c] = present(ci, rj) ? node(ci, rj) : DUMMY_R4;
    }
    if (dummy(v[1])) v[1] = a;
    if (dummy(v[2])) v[2] = v[1];
    if (dummy(v[0])) v[0] = v[1];
    if (dummy(v[3])) v[3] = v[2];
    rows[r] = catmull_rom<T>({T(v[0]), T(v[1]), T(v[2]), T(v[3])}, fx);
  }
  return static_cast<float>(catmull_rom<T>(rows, fy));
}

void sample(const Layout& g, const NodeFn& node, BicubicArithmetic arithmetic,
            std::span<const double> x, std::span<const double> y, std::span<float> values) {
  const size_t n = std::min({x.size(), y.size(), values.size()});
  for (size_t k = 0; k < n; ++k) values[k] = DUMMY_R4;
  for (size_t k = 0; k < n; ++k) {
    values[k] = arithmetic == BicubicArithmetic::Single ? point_value<float>(g, node, x[k], y[k])
                                                        : point_value<double>(g, node, x[k], y[k]);
  }
}

// A node from memory: `stride` values a row, row j at `flip_rows` - 1 - j when the rows
// are stored from the north. Non-finite values count as dummies.
NodeFn memory_nodes(std::span<const float> grid, int64_t stride, bool from_north,
                    int64_t flip_rows) {
  return [=](int32_t i, int32_t j) {
    const int64_t row = from_north ? flip_rows - 1 - j : j;
    const int64_t at = row * stride + i;
    if (at < 0 || static_cast<size_t>(at) >= grid.size()) return DUMMY_R4;
    const float v = grid[static_cast<size_t>(at)];
    return std::isfinite(v) ? v : DUMMY_R4;
  };
}

Layout grid_layout(const Ihdr& h, const Dhdr& d, int32_t nxa, int32_t nya) {
  const int32_t nc = h[ih::NX], nr = h[ih::NY];
  return {d[dh::X0], d[dh::X1], d[dh::Y0],         d[dh::Y1],         d[dh::DX], d[dh::DY],
          nc,        nr,        std::min(nxa, nc), std::min(nya, nr), false};
}

}  // namespace

int32_t bicubic_grid_interpolation(std::span<const float> grid, const Ihdr& ihdr, const Dhdr& dhdr,
                                   int32_t nxa, int32_t nya, std::span<const double> x,
                                   std::span<const double> y, std::span<float> values,
                                   BicubicArithmetic arithmetic) {
  const int32_t nc = ihdr[ih::NX], nr = ihdr[ih::NY];
  if (nc < 1 || nr < 1) return -1;
  const Layout g = grid_layout(ihdr, dhdr, nxa, nya);
  sample(g, memory_nodes(grid, nc, ihdr[ih::SENSE] == -2, nya), arithmetic, x, y, values);
  return 0;
}

int32_t bicubic_grid_interpolation_d(std::span<const float> grid, const Ihdr& ihdr,
                                     const Dhdr& dhdr, std::span<const double> x,
                                     std::span<const double> y, std::span<float> values) {
  const int32_t nc = ihdr[ih::NX], nr = ihdr[ih::NY];
  if (nc < 1 || nr < 1) return -1;
  const Layout g = grid_layout(ihdr, dhdr, nc, nr);
  sample(g, memory_nodes(grid, nc, ihdr[ih::SENSE] == -2, nr), BicubicArithmetic::Double, x, y,
         values);
  return 0;
}

int32_t bicubic_geo_interpolation(int32_t mode, const std::string& grid_file, const Ihdr& ihdr,
                                  const Dhdr& dhdr, int32_t nxa, int32_t nya,
                                  std::span<const float> grid, std::span<const double> x,
                                  std::span<const double> y, std::span<float> values) {
  if (grid_file.empty()) return -1;
  const int32_t nc = ihdr[ih::NX_OUT], nr = ihdr[ih::NY_OUT];
  const bool from_north = ihdr[ih::SENSE] == -2;
  for (size_t k = 0; k < std::min({x.size(), y.size(), values.size()}); ++k) values[k] = DUMMY_R4;
  const Layout g{dhdr[dh::OUT_X0],
                 dhdr[dh::OUT_X1],
                 dhdr[dh::OUT_Y0],
                 dhdr[dh::OUT_Y1],
                 dhdr[dh::OUT_DX],
                 dhdr[dh::OUT_DY],
                 nc,
                 nr,
                 std::min(nxa, nc),
                 std::min(nya, nr),
                 true};
  if (mode != 0) {
    sample(g, memory_nodes(grid, nxa, from_north, nya), BicubicArithmetic::Double, x, y, values);
    return 0;
  }
  ByteFile file;
  const int64_t needed = geosoft::HEADER_BYTES + 4 * int64_t{std::max(nc, 0)} * std::max(nr, 0);
  if (!points::open_grid_input(file, to_path(grid_file), needed)) return -1;
  const NodeFn node = [&file, nc, nr, from_north](int32_t i, int32_t j) {
    const int64_t row = from_north ? nr - 1 - j : j;
    float v;
    if (!file.read_at(geosoft::HEADER_BYTES + 4 * (row * nc + i), &v, sizeof v)) return DUMMY_R4;
    return std::isfinite(v) ? v : DUMMY_R4;
  };
  sample(g, node, BicubicArithmetic::Double, x, y, values);
  return 0;
}

}  // namespace qel
