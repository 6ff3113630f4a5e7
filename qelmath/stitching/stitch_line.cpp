#include "stitching/stitch_line.h"

#include <algorithm>
#include <cmath>

#include "common/grid_header.h"

namespace qel::stitch {

bool close_line(std::vector<double>& x, std::vector<double>& y, double dx) {
  const size_t n = std::min(x.size(), y.size());
  if (n < 2) return false;
  if (!(std::hypot(x[n - 1] - x[0], y[n - 1] - y[0]) < dx)) return false;
  x.resize(n), y.resize(n);
  x.push_back(x[1]);
  y.push_back(y[1]);
  return true;
}

StitchLine measure_line(std::vector<double> x, std::vector<double> y, bool closed) {
  StitchLine line;
  const size_t n = std::min(x.size(), y.size());
  x.resize(n), y.resize(n);
  line.x = std::move(x);
  line.y = std::move(y);
  line.closed = closed;
  const size_t segs = n < 2 ? 0 : n - 1;
  line.length.resize(segs), line.ux.resize(segs), line.uy.resize(segs);
  line.turn.assign(n, 0);
  for (size_t k = 0; k < segs; ++k) {
    const double ddx = line.x[k + 1] - line.x[k], ddy = line.y[k + 1] - line.y[k];
    const double len = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy));
    line.length[k] = len;
    // A repeated point makes a segment without direction; it takes part in nothing.
    line.ux[k] = len > 0.0 ? ddx / len : 0.0;
    line.uy[k] = len > 0.0 ? ddy / len : 0.0;
    line.total += static_cast<float>(len);
  }
  for (size_t k = 0; k + 1 < segs; ++k) {
    const auto ddx = static_cast<float>(line.x[k + 2] - line.x[k + 1]);
    const auto ddy = static_cast<float>(line.y[k + 2] - line.y[k + 1]);
    const float c = static_cast<float>(line.ux[k]) * ddy - static_cast<float>(line.uy[k]) * ddx;
    line.turn[k + 1] = c < 0.0f ? 1 : -1;
  }
  return line;
}

int64_t resampling_steps(const StitchLine& line, double dx) {
  return static_cast<int64_t>(std::trunc(static_cast<double>(line.total) / dx + 1.0));
}

std::vector<LinePoint> resample_line(const StitchLine& line, double dx, const Window& window) {
  std::vector<LinePoint> points;
  if (line.x.empty()) return points;
  const int64_t steps = resampling_steps(line, dx) + 32;
  points.reserve(static_cast<size_t>(std::max<int64_t>(steps + 1, 0)));
  if (window.contains(line.x[0], line.y[0])) points.push_back({line.x[0], line.y[0]});
  float t = 0.0f, start = 0.0f;
  size_t k = 0;
  for (int64_t step = 1; step <= steps; ++step) {
    t = static_cast<float>(static_cast<double>(t) + dx);
    // A point exactly at a segment's end still belongs to that segment.
    while (k < line.segments() && static_cast<double>(t) > start + line.length[k]) {
      start = static_cast<float>(start + line.length[k]);
      ++k;
    }
    if (k >= line.segments()) break;
    const double along = static_cast<double>(t) - start;
    const LinePoint p{line.x[k] + along * line.ux[k], line.y[k] + along * line.uy[k]};
    if (window.contains(p.x, p.y)) points.push_back(p);
  }
  return points;
}

namespace {

// Keeps the value of smaller magnitude; on equal magnitudes the earlier value stays.
void take(float& cell, float v) {
  if (is_dummy(cell) || std::fabs(v) < std::fabs(cell)) cell = v;
}

float band_code(float v) {
  if (v < -1.0f) return kGrid2Side;
  if (v > 0.0f) return kGrid1Side;
  const float s = 1.0f + v;
  return s * s * (2.0f - s * s);
}

// Window cells [first, last] along one axis that lie within `reach` of [lo, hi].
void cell_span(double lo, double hi, double reach, double origin, double step, int32_t count,
               int32_t& first, int32_t& last) {
  const double a = std::floor((lo - reach - origin) / step);
  const double b = std::ceil((hi + reach - origin) / step);
  first = static_cast<int32_t>(std::clamp(a, 0.0, static_cast<double>(count)));
  last = static_cast<int32_t>(std::clamp(b, -1.0, static_cast<double>(count - 1)));
}

}  // namespace

void feather_codes(const StitchLine& line, float w, float e, const Window& window, double dx,
                   double dy, float* cells) {
  const size_t nw = static_cast<size_t>(std::max(window.nw, 0));
  const size_t nh = static_cast<size_t>(std::max(window.nh, 0));
  std::fill_n(cells, nw * nh, DUMMY_R4);
  const float reach = (w + e) / w;
  // Only cells within the reach of a segment can take a value from it; a little more is
  // scanned so that rounding never leaves one out.
  const double scan = (static_cast<double>(w) + e) * 1.001 + 1e-9;
  for (size_t k = 0; k < line.segments(); ++k) {
    if (!(line.length[k] > 0.0)) continue;
    const double xk = line.x[k], yk = line.y[k];
    const double ux = line.ux[k], uy = line.uy[k];
    int32_t c0, c1, r0, r1;
    cell_span(std::min(xk, line.x[k + 1]), std::max(xk, line.x[k + 1]), scan, window.west, dx,
              window.nw, c0, c1);
    cell_span(std::min(yk, line.y[k + 1]), std::max(yk, line.y[k + 1]), scan, window.south, dy,
              window.nh, r0, r1);
    for (int32_t j = r0; j <= r1; ++j) {
      const double oy = window.south + j * dy - yk;
      float* row = cells + static_cast<size_t>(j) * nw;
      for (int32_t i = c0; i <= c1; ++i) {
        const double ox = window.west + i * dx - xk;
        const auto a = static_cast<float>(ux * ox + uy * oy);
        const auto d = static_cast<float>((ox * uy - oy * ux) / w);
        if (std::fabs(d) <= reach && a >= 0.0f && a <= line.length[k]) take(row[i], d);
        if (k == 0) continue;
        // Round the outer side of the corner at the segment's start with distances to
        // the corner point.
        const auto r = static_cast<float>(std::sqrt(ox * ox + oy * oy) / w);
        if (r > reach) continue;
        if (line.turn[k] == 1 && d < 0.1f) take(row[i], -r);
        if (line.turn[k] == -1 && d > -0.1f) take(row[i], r);
      }
    }
  }
  for (size_t c = 0; c < nw * nh; ++c)
    if (!is_dummy(cells[c])) cells[c] = band_code(cells[c]);
}

}  // namespace qel::stitch
