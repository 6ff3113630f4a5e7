#include "stitching/stitch_levelling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gridio/text/fixed_fields.h"

namespace qel::stitch {

namespace {

double whole_cells(double v) { return std::trunc(v); }

int32_t count_of(double v) {
  return static_cast<int32_t>(
      std::clamp(std::trunc(v), 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace

std::optional<MeshWindow> place_window(std::span<const double> x, std::span<const double> y,
                                       float reach, float w, const Mesh& mesh,
                                       const std::optional<Extent>& levelled) {
  const size_t n = std::min(x.size(), y.size());
  if (n == 0) return std::nullopt;
  const auto [xmin, xmax] = std::minmax_element(x.begin(), x.begin() + static_cast<ptrdiff_t>(n));
  const auto [ymin, ymax] = std::minmax_element(y.begin(), y.begin() + static_cast<ptrdiff_t>(n));
  double west = std::max(*xmin - reach, mesh.x0), east = std::min(*xmax + reach, mesh.x1);
  double south = std::max(*ymin - reach, mesh.y0), north = std::min(*ymax + reach, mesh.y1);
  if (levelled) {
    west = std::min(west, levelled->west), east = std::max(east, levelled->east);
    south = std::min(south, levelled->south), north = std::max(north, levelled->north);
  }

  // On whole cells of the mesh.
  west = std::max(mesh.x0, mesh.x0 + whole_cells((west - mesh.x0) / mesh.dx) * mesh.dx);
  if (west > mesh.x1) return std::nullopt;
  east = std::min(mesh.x1, mesh.x0 + whole_cells((east - mesh.x0) / mesh.dx) * mesh.dx);
  if (mesh.x0 > east) return std::nullopt;
  south = std::max(mesh.y0, mesh.y0 + whole_cells((south - mesh.y0) / mesh.dy) * mesh.dy);
  if (south > mesh.y1) return std::nullopt;
  north = std::min(mesh.y1, mesh.y0 + whole_cells((north - mesh.y0) / mesh.dy) * mesh.dy);
  if (mesh.y0 > north) return std::nullopt;

  MeshWindow m;
  m.window = {west,
              south,
              east,
              north,
              count_of((east - west) / mesh.dx + 1.0),
              count_of((north - south) / mesh.dy + 1.0)};
  if (w > m.window.nw * mesh.dx || w > m.window.nh * mesh.dy) return std::nullopt;
  m.col_first = count_of((west - mesh.x0) / mesh.dx + 1.0);
  m.col_last = count_of((east - mesh.x0) / mesh.dx + 1.0);
  m.row_first = count_of((south - mesh.y0) / mesh.dy + 1.0);
  m.row_last = count_of((north - mesh.y0) / mesh.dy + 1.0);
  return m;
}

std::string side_file_name(const std::string& base, const std::string& suffix) {
  const size_t dot = base.rfind('.');
  return (dot == std::string::npos ? base : base.substr(0, dot)) + suffix;
}

std::string mismatch_table(std::span<const MismatchPoint> points) {
  std::string out = "Num,X,Y,grid1,grid2,grid1-grid2\n";
  int64_t number = 0;
  for (const MismatchPoint& p : points) {
    out += int_field(++number, 6);
    out += fixed_field(p.x, 10, 1);
    out += fixed_field(p.y, 10, 1);
    out += fixed_field(p.grid1, 12, 4);
    out += fixed_field(p.grid2, 12, 4);
    out += fixed_field(p.grid1 - p.grid2, 12, 4);
    out += '\n';
  }
  return out;
}

int32_t running_mean_half_width(float h, double dx, int32_t n) {
  const double steps = std::trunc(2.0 * static_cast<double>(h) / dx + 1.0);
  if (!(steps >= 5.0)) return 5;
  if (static_cast<double>(n / 2) < steps) return n / 4;
  return static_cast<int32_t>(steps);
}

std::vector<float> running_mean(std::span<const float> d, int32_t half, bool closed) {
  const auto n = static_cast<int64_t>(d.size());
  std::vector<float> out(d.size());
  if (n == 0) return out;
  for (int64_t k = 0; k < n; ++k) {
    double sum = 0.0;
    for (int64_t i = k - half; i <= k + half; ++i) {
      const int64_t at = closed ? ((i % n) + n) % n : std::clamp<int64_t>(i, 0, n - 1);
      sum += d[static_cast<size_t>(at)];
    }
    out[static_cast<size_t>(k)] = static_cast<float>(sum / static_cast<double>(2 * half + 1));
  }
  return out;
}

float merge_cell(const Levelling& lev, const CellInputs& in) {
  const bool a_valid = !is_dummy(in.a), b_valid = !is_dummy(in.b);
  if (!a_valid && !b_valid) return in.a;
  if (!in.inside) return a_valid ? in.a : lev.l2(in.b, in.c);
  if (is_dummy(in.code)) return a_valid ? lev.l1(in.a, in.c) : lev.l2(in.b, in.c);
  if (!is_dummy(in.aw) && !is_dummy(in.bw)) {
    if (in.code >= 0.0f)
      return in.code * lev.l1(in.aw, in.c) + (1.0f - in.code) * lev.l2(in.bw, in.c);
    if (in.code == kGrid2Side) return lev.l2(in.bw, in.c);
    return lev.l1(in.a, in.c);
  }
  if (a_valid) return in.code == kGrid2Side ? DUMMY_R4 : lev.l1(in.a, in.c);
  if (!b_valid || in.code == kGrid1Side) return in.a;
  return lev.l2(in.b, in.c);
}

}  // namespace qel::stitch
