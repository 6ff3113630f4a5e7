#include "gridops/local_quadratic.h"

#include <cmath>

namespace qel::local_quadratic {

namespace {

// The thresholds are the single-precision values of 0.01, compared in double.
const double NEAR_LINE = static_cast<double>(0.01f);

// Value at (t, u) of the plane through three cells.
double plane(const Block& b, Cell p, Cell q, Cell r, double t, double u) {
  const double x1 = CELL_DX[p], y1 = CELL_DY[p], v1 = b.value[p];
  const double x2 = CELL_DX[q] - x1, y2 = CELL_DY[q] - y1, v2 = b.value[q] - v1;
  const double x3 = CELL_DX[r] - x1, y3 = CELL_DY[r] - y1, v3 = b.value[r] - v1;
  const double det = x2 * y3 - x3 * y2;  // never 0: the three cells of a rule span a triangle
  const double gx = (v2 * y3 - v3 * y2) / det;
  const double gy = (x2 * v3 - x3 * v2) / det;
  return v1 + gx * (t - x1) + gy * (u - y1);
}

uint16_t mask(std::initializer_list<Cell> cells) {
  uint16_t m = 0;
  for (Cell c : cells) m |= static_cast<uint16_t>(1u << c);
  return m;
}

}  // namespace

bool is_dummy_cell(float v) { return !(v >= -1.0E30f); }

Block make_block(std::span<const float, 9> raw, bool log_values) {
  Block b;
  b.valid = 0;
  b.dummies = 0;
  for (int i = 0; i < 9; ++i) {
    float v = raw[i];
    if (is_dummy_cell(v) || std::isinf(v)) {
      b.value[i] = v;
      ++b.dummies;
      continue;
    }
    if (log_values) v = v > 0.0f ? static_cast<float>(std::log10(static_cast<double>(v))) : -8.0f;
    b.value[i] = v;
    b.valid |= static_cast<uint16_t>(1u << i);
  }
  return b;
}

std::array<double, 3> lagrange_weights(double s) {
  return {s * (s - 1.0) / 2.0, 1.0 - s * s, s * (s + 1.0) / 2.0};
}

float weighted_3x3(const float* values, std::ptrdiff_t ld, std::ptrdiff_t first,
                   const std::array<double, 3>& wx, const std::array<double, 3>& wy) {
  double rows[3];
  for (int k = 0; k < 3; ++k) {
    const float* r = values + first + k * ld;
    rows[k] = wx[0] * r[0] + wx[1] * r[1] + wx[2] * r[2];
  }
  return static_cast<float>(wy[0] * rows[0] + wy[1] * rows[1] + wy[2] * rows[2]);
}

std::optional<Evaluation> evaluate(const Block& b, double t, double u) {
  const auto wx = lagrange_weights(t);
  const auto wy = lagrange_weights(u);
  if (b.dummies == 0) return Evaluation{weighted_3x3(b.value.data(), 3, 0, wx, wy), 0};
  if (b.dummies >= 9) return std::nullopt;

  const double a = t, bb = u;
  auto v = [&](Cell c) { return static_cast<double>(b.value[c]); };
  const bool row = std::abs(bb) <= NEAR_LINE;
  const bool col = std::abs(a) <= NEAR_LINE;
  const bool ae = a >= 0.0, bn = bb >= 0.0;

  // Linear pieces along one axis between the centre line and a neighbour line.
  auto east = [&](Cell c0, Cell c1) { return (1.0 - a) * v(c0) + a * v(c1); };  // cells at 0, +1
  auto west = [&](Cell c0, Cell cm) { return (1.0 + a) * v(c0) - a * v(cm); };  // cells at 0, -1
  auto wide = [&](Cell cm, Cell cp) {
    return (1.0 - a) * v(cm) + (1.0 + a) * v(cp);
  };  // -1, +1, doubled

  // Bilinear rules 10-15, reused by 35-40 without their sign conditions.
  auto bilinear = [&](int k) -> double {
    switch (k) {
      case 10:
        return (1.0 - bb) * east(C, E) + bb * east(N, NE);
      case 11:
        return (1.0 + bb) * east(C, E) - bb * east(S, SE);
      case 12:
        return ((1.0 - bb) * east(S, SE) + (1.0 + bb) * east(N, NE)) / 2.0;
      case 13:
        return (1.0 - bb) * west(C, W) + bb * west(N, NW);
      case 14:
        return (1.0 + bb) * west(C, W) - bb * west(S, SW);
      default:
        return ((1.0 - bb) * west(S, SW) + (1.0 + bb) * west(N, NW)) / 2.0;
    }
  };
  const std::array<uint16_t, 6> bilinear_cells = {mask({C, E, N, NE}),  mask({S, SE, C, E}),
                                                  mask({S, SE, N, NE}), mask({W, C, NW, N}),
                                                  mask({SW, S, W, C}),  mask({SW, S, NW, N})};

  struct Planar {
    bool applies;
    Cell p, q, r;
  };
  const Planar planar[16] = {
      {ae && bn && a + bb <= 1.0, C, E, N},     {ae && bn && a + bb > 1.0, E, N, NE},
      {ae && bn && a <= bb, C, N, NE},          {ae && bn && a > bb, C, E, NE},
      {ae && !bn && a + bb <= 0.0, S, SE, C},   {ae && !bn && a + bb > 0.0, SE, C, E},
      {ae && !bn && a - bb <= 1.0, S, C, E},    {ae && !bn && a - bb > 1.0, S, SE, E},
      {!ae && bn && a + bb <= 0.0, W, C, NW},   {!ae && bn && a + bb > 0.0, C, NW, N},
      {!ae && bn && bb - a >= 1.0, W, NW, N},   {!ae && bn && bb - a < 1.0, W, C, N},
      {!ae && !bn && a + bb <= -1.0, SW, S, W}, {!ae && !bn && a + bb > -1.0, S, W, C},
      {!ae && !bn && a <= bb, SW, W, C},        {!ae && !bn && a > bb, SW, S, C},
  };

  auto has = [&](uint16_t m) { return (b.valid & m) == m; };
  auto done = [](double value, int rule) { return Evaluation{static_cast<float>(value), rule}; };

  // Rules 1-15: the centre, then along the centre row and column, then bilinear.
  if (row && col && has(mask({C}))) return done(v(C), 1);
  if (row) {
    if (has(mask({W, C, E}))) return done(wx[0] * v(W) + wx[1] * v(C) + wx[2] * v(E), 2);
    if (ae && has(mask({C, E}))) return done(east(C, E), 3);
    if (!ae && has(mask({W, C}))) return done(west(C, W), 4);
    if (has(mask({W, E}))) return done(wide(W, E) / 2.0, 5);
  }
  if (col) {
    if (has(mask({S, C, N}))) return done(wy[0] * v(S) + wy[1] * v(C) + wy[2] * v(N), 6);
    if (bn && has(mask({C, N}))) return done((1.0 - bb) * v(C) + bb * v(N), 7);
    if (!bn && has(mask({S, C}))) return done((1.0 + bb) * v(C) - bb * v(S), 8);
    if (has(mask({S, N}))) return done(((1.0 - bb) * v(S) + (1.0 + bb) * v(N)) / 2.0, 9);
  }
  const bool bilinear_applies[6] = {ae && bn, ae && !bn, ae, !ae && bn, !ae && !bn, !ae};
  for (int k = 0; k < 6; ++k)
    if (bilinear_applies[k] && has(bilinear_cells[k])) return done(bilinear(10 + k), 10 + k);

  // Rules 16-31: the plane through the three cells of a half cell.
  for (int k = 0; k < 16; ++k) {
    const Planar& p = planar[k];
    if (p.applies && has(mask({p.p, p.q, p.r})))
      return done(plane(b, p.p, p.q, p.r, a, bb), 16 + k);
  }

  // Rules 32-34: bilinear over the double-width cells.
  if (bn && has(mask({W, E, NW, NE})))
    return done(((1.0 - bb) * wide(W, E) + bb * wide(NW, NE)) / 2.0, 32);
  if (!bn && has(mask({SW, SE, W, E})))
    return done(((1.0 + bb) * wide(W, E) - bb * wide(SW, SE)) / 2.0, 33);
  if (has(mask({SW, SE, NW, NE})))
    return done(((1.0 - bb) * wide(SW, SE) + (1.0 + bb) * wide(NW, NE)) / 4.0, 34);

  // Rules 35-40: any bilinear cell that is whole, extrapolated if need be.
  for (int k = 0; k < 6; ++k)
    if (has(bilinear_cells[k])) return done(bilinear(10 + k), 35 + k);
  return std::nullopt;
}

AxisPlacement place_axis(int32_t base, int32_t count, double offset) {
  if (base == count - 1) return {base - 2, offset + 1.0};
  if (base == 0) return {0, offset - 1.0};
  return {base - 1, offset};
}

float power_of_ten(double w) { return static_cast<float>(std::pow(10.0, w)); }

std::optional<float> log_round_trip(float v) {
  if (!(v > 0.0f)) return std::nullopt;
  return power_of_ten(static_cast<float>(std::log10(static_cast<double>(v))));
}

int16_t int16_result(double v) {
  if (v > 32767.0) return 32767;
  if (!(v >= -32767.0)) return INT16_NO_VALUE;
  return static_cast<int16_t>(std::trunc(v));
}

int16_t int16_node_value(double node, bool log_values) {
  if (log_values && !(node > 0.0)) return INT16_NO_VALUE;
  return int16_result(node);
}

}  // namespace qel::local_quadratic
