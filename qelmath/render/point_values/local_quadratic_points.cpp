#include "render/point_values/local_quadratic_points.h"

#include <cmath>

#include "gridops/point_sampling.h"

namespace qel::quad_points {

namespace lq = local_quadratic;

std::optional<NodeOffset> locate(const Geometry& g, double x, double y) {
  if (!points::inside_extent(x, y, g.x0, g.x1, g.y0, g.y1, g.dx, g.dy)) return std::nullopt;
  const int32_t c = points::limited_trunc((x - g.x0) / g.dx, 0, g.nc - 1);
  const int32_t r = points::limited_trunc((y - g.y0) / g.dy, 0, g.nr - 1);
  return NodeOffset{c, r, (x - g.x0 - c * g.dx) / g.dx, (y - g.y0 - r * g.dy) / g.dy};
}

std::optional<NodeOffset> locate_single(const Geometry& g, double x, double y) {
  if (!points::inside_extent(x, y, g.x0, g.x1, g.y0, g.y1, g.dx, g.dy)) return std::nullopt;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float x0 = static_cast<float>(g.x0), y0 = static_cast<float>(g.y0);
  const float dx = static_cast<float>(g.dx), dy = static_cast<float>(g.dy);
  const int32_t c = points::limited_trunc((fx - x0) / dx, 0, g.nc - 1);
  const int32_t r = points::limited_trunc((fy - y0) / dy, 0, g.nr - 1);
  const float t = (fx - x0 - static_cast<float>(c) * dx) / dx;
  const float u = (fy - y0 - static_cast<float>(r) * dy) / dy;
  return NodeOffset{c, r, t, u};
}

const lq::Block* BlockMemory::get(int32_t first_c, int32_t first_r, const BlockReader& read) {
  if (held_ && first_c == c_ && first_r == r_) return &block_;
  held_ = false;
  const auto raw = read(first_c, first_r);
  if (!raw) return nullptr;
  block_ = lq::make_block(*raw, log_);
  held_ = true;
  c_ = first_c;
  r_ = first_r;
  return &block_;
}

float planar_blend(const lq::Block& b, lq::Cell p, lq::Cell q, lq::Cell r, double t, double u) {
  using lq::CELL_DX;
  using lq::CELL_DY;
  // Of a half-cell triangle two nodes share a column (the vertical edge); the third
  // shares a row with one of them and meets the other along the diagonal.
  lq::Cell a = p, top = q, other = r;
  if (CELL_DX[p] == CELL_DX[r])
    top = r, other = q;
  else if (CELL_DX[q] == CELL_DX[r])
    a = q, top = r, other = p;
  auto v = [&b](lq::Cell c) { return static_cast<double>(b.value[c]); };
  const double xv = CELL_DX[a];
  const double sv = (u - CELL_DY[a]) / (CELL_DY[top] - CELL_DY[a]);
  const float vertical = static_cast<float>(v(a) + sv * (v(top) - v(a)));
  const lq::Cell h = CELL_DY[a] != CELL_DY[other] ? a : top;
  const double sd = (u - CELL_DY[other]) / (CELL_DY[h] - CELL_DY[other]);
  const double xd = CELL_DX[other] + sd * (CELL_DX[h] - CELL_DX[other]);
  const float diagonal = static_cast<float>(v(other) + sd * (v(h) - v(other)));
  // Between the two edges the blend is the plane up to the edges' rounding. Beyond them
  // (a point in the half cell outside the grid) or at the corner where they meet, the
  // blend would divide by a vanishing width: there the plane is taken directly.
  if (std::abs(t - xv) <= std::abs(xd - xv) && xd != xv)
    return static_cast<float>(vertical + (double{diagonal} - vertical) * (t - xv) / (xd - xv));
  const double x1 = CELL_DX[a], y1 = CELL_DY[a];
  const double x2 = CELL_DX[top] - x1, y2 = CELL_DY[top] - y1, v2 = v(top) - v(a);
  const double x3 = CELL_DX[other] - x1, y3 = CELL_DY[other] - y1, v3 = v(other) - v(a);
  const double det = x2 * y3 - x3 * y2;
  return static_cast<float>(v(a) + (v2 * y3 - v3 * y2) / det * (t - x1) +
                            (x2 * v3 - x3 * v2) / det * (u - y1));
}

namespace {

// The three nodes of the planar rules, in the order the rule numbers 16..31 run.
constexpr lq::Cell PLANAR[16][3] = {
    {lq::C, lq::E, lq::N},  {lq::E, lq::N, lq::NE}, {lq::C, lq::N, lq::NE}, {lq::C, lq::E, lq::NE},
    {lq::S, lq::SE, lq::C}, {lq::SE, lq::C, lq::E}, {lq::S, lq::C, lq::E},  {lq::S, lq::SE, lq::E},
    {lq::W, lq::C, lq::NW}, {lq::C, lq::NW, lq::N}, {lq::W, lq::NW, lq::N}, {lq::W, lq::C, lq::N},
    {lq::SW, lq::S, lq::W}, {lq::S, lq::W, lq::C},  {lq::SW, lq::W, lq::C}, {lq::SW, lq::S, lq::C}};
constexpr int FIRST_PLANAR_RULE = 16;

}  // namespace

std::optional<float> rule_value(const Geometry& g, const NodeOffset& p, BlockMemory& memory,
                                const BlockReader& read) {
  const auto ax = lq::place_axis(p.c, g.nc, p.t);
  const auto ay = lq::place_axis(p.r, g.nr, p.u);
  const lq::Block* b = memory.get(ax.first, ay.first, read);
  if (b == nullptr) return std::nullopt;
  const auto e = lq::evaluate(*b, ax.offset, ay.offset);
  if (!e) return std::nullopt;
  if (e->rule >= FIRST_PLANAR_RULE && e->rule < FIRST_PLANAR_RULE + 16) {
    const auto& n = PLANAR[e->rule - FIRST_PLANAR_RULE];
    return planar_blend(*b, n[0], n[1], n[2], ax.offset, ay.offset);
  }
  return e->value;
}

}  // namespace qel::quad_points
