#include "render/point_values/grid_file_point_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <type_traits>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "gridops/point_sampling.h"
#include "render/point_values/local_quadratic_points.h"

namespace qel {
namespace {

// What differs between grids of reals and of 16-bit integers.
template <typename T>
struct Element;

template <>
struct Element<float> {
  static constexpr float no_value = DUMMY_R4;
  static float widen(float v) { return std::isfinite(v) ? v : DUMMY_R4; }
  static bool dummy(float v) { return local_quadratic::is_dummy_cell(v); }
  static std::optional<float> on_node(float a, bool log) {
    if (!log) return a;  // as stored, a dummy too
    return local_quadratic::log_round_trip(a);
  }
  static std::optional<float> from_rule(float v, bool log) {
    if (log && v > -1.0E10f) v = local_quadratic::power_of_ten(v);
    return v;
  }
};

template <>
struct Element<int16_t> {
  static constexpr int16_t no_value = local_quadratic::INT16_NO_VALUE;
  static float widen(int16_t v) { return v <= no_value ? DUMMY_R4 : float(v); }
  static bool dummy(int16_t v) { return v <= no_value; }
  static std::optional<int16_t> on_node(int16_t a, bool log) {
    return local_quadratic::int16_node_value(a, log);
  }
  static std::optional<int16_t> from_rule(float v, bool log) {
    if (!(v > -32767.0f)) return std::nullopt;
    if (log) v = local_quadratic::power_of_ten(v);
    return local_quadratic::int16_result(v);
  }
};

template <typename T>
int32_t sample(int32_t mode, const std::string& grid_file, const Ihdr& ihdr, const Dhdr& dhdr,
               std::span<const T> grid, int32_t npts, std::span<const double> x,
               std::span<const double> y, std::span<T> values, GridFilePointOptions options) {
  using E = Element<T>;
  const bool from_file = mode == 0;
  if (grid_file.empty() && (from_file || options.name_required)) return -1;
  const bool log = npts < 0;
  const size_t n =
      std::min({static_cast<size_t>(std::llabs(int64_t{npts})), x.size(), y.size(), values.size()});
  std::fill_n(values.begin(), n, E::no_value);
  if (is_image_format(ihdr[ih::FORMAT])) return -1;

  const int32_t nc = ihdr[ih::NX_OUT], nr = ihdr[ih::NY_OUT];
  const int32_t sense = ihdr[ih::SENSE], offset = ihdr[ih::DATA_OFFSET];
  constexpr int32_t es = sizeof(T);
  // The data are taken to follow a 512-byte header and to hold the delivered grid.
  const int64_t data_end = geosoft::HEADER_BYTES + es * int64_t{std::max(nc, 0)} * std::max(nr, 0);
  ByteFile file;
  if (from_file) {
    if (ihdr[ih::ELEMENT_SIZE] != es) return -1;
    if (!points::open_grid_input(file, to_path(grid_file), data_end)) return -1;
  }

  // `count` consecutive elements from node (c, r) on, 0-based; false when they do not lie
  // within the data or cannot be read.
  auto read_run = [&](int32_t c, int32_t r, int32_t count, T* out) {
    if (!from_file) {
      const int64_t row = sense == -2 ? nr - 1 - r : r;
      const int64_t first = row * nc + c;
      if (first < 0 || static_cast<size_t>(first + count) > grid.size()) return false;
      std::copy_n(grid.begin() + first, count, out);
      return true;
    }
    const int64_t pos = geosoft::element_position(sense, offset, es, nc, nr, r + 1, c + 1);
    if (pos < geosoft::HEADER_BYTES + 1 || pos - 1 + int64_t{count} * es > data_end) return false;
    return file.read_at(pos - 1, out, sizeof(T) * static_cast<size_t>(count));
  };
  const quad_points::BlockReader read_block = [&](int32_t fc, int32_t fr) {
    std::optional<std::array<float, 9>> raw(std::in_place);
    raw->fill(DUMMY_R4);
    // Nodes beyond a grid of fewer than three columns or rows stay dummies.
    const int32_t cs = std::max(fc, 0), ce = std::min(fc + 2, nc - 1);
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t r = fr + k;
      if (r < 0 || r >= nr || cs > ce) continue;
      T run[3];
      if (!read_run(cs, r, ce - cs + 1, run)) return std::optional<std::array<float, 9>>{};
      for (int32_t c = cs; c <= ce; ++c) (*raw)[k * 3 + (c - fc)] = E::widen(run[c - cs]);
    }
    return raw;
  };

  const quad_points::Geometry g{dhdr[dh::OUT_X0],
                                dhdr[dh::OUT_X1],
                                dhdr[dh::OUT_Y0],
                                dhdr[dh::OUT_Y1],
                                dhdr[dh::OUT_DX],
                                dhdr[dh::OUT_DY],
                                nc,
                                nr};
  quad_points::BlockMemory memory(log);
  for (size_t i = 0; i < n; ++i) {
    const auto p = options.single_cells ? quad_points::locate_single(g, x[i], y[i])
                                        : quad_points::locate(g, x[i], y[i]);
    if (!p) continue;
    T a = E::no_value;
    if (!read_run(p->c, p->r, 1, &a)) continue;
    if constexpr (std::is_same_v<T, float>) a = E::widen(a);
    if (std::abs(p->t) + std::abs(p->u) < double{0.001f}) {
      if (auto v = E::on_node(a, log)) values[i] = *v;
      continue;
    }
    if (E::dummy(a)) continue;
    const auto v = quad_points::rule_value(g, *p, memory, read_block);
    if (!v) continue;
    if (auto w = E::from_rule(*v, log)) values[i] = *w;
  }
  return 0;
}

}  // namespace

int32_t grid_file_point_values(int32_t mode, const std::string& grid_file, const Ihdr& ihdr,
                               const Dhdr& dhdr, std::span<const float> grid, int32_t npts,
                               std::span<const double> x, std::span<const double> y,
                               std::span<float> values, GridFilePointOptions options) {
  return sample<float>(mode, grid_file, ihdr, dhdr, grid, npts, x, y, values, options);
}

int32_t grid_file_point_values_int16(int32_t mode, const std::string& grid_file, const Ihdr& ihdr,
                                     const Dhdr& dhdr, std::span<const int16_t> grid, int32_t npts,
                                     std::span<const double> x, std::span<const double> y,
                                     std::span<int16_t> values) {
  return sample<int16_t>(mode, grid_file, ihdr, dhdr, grid, npts, x, y, values, {});
}

}  // namespace qel
