#include "numerics/polygons.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qel {

namespace {

struct Edge {
  double a, b, c, lo, hi;
};
struct Box {
  double xmin, xmax, ymin, ymax;
};

Edge edge_at(std::span<const double> t, int32_t k) {
  const double* r = &t[static_cast<size_t>(k) * kPolygonRecord];
  return {r[0], r[1], r[2], r[3], r[4]};
}
Box box_at(std::span<const double> t, int32_t m) {
  const double* r = &t[static_cast<size_t>(m) * kPolygonRecord];
  return {r[0], r[1], r[2], r[3]};
}

// Distance to the horizontal-type edge test of the distance routine (1.0e-6 single).
constexpr double kFlatEdge = static_cast<double>(1.0e-6f);

bool catches(const Edge& e, double px, double py, double tol) {
  if (!(std::abs(e.a * px + e.b * py + e.c) <= tol)) return false;
  return std::abs(e.a) < tol ? (e.lo <= px && px <= e.hi) : (e.lo <= py && py <= e.hi);
}

bool in_box(const Box& b, double px, double py, double widen) {
  return px >= b.xmin - widen && px <= b.xmax + widen && py >= b.ymin - widen &&
         py <= b.ymax + widen;
}

}  // namespace

int32_t build_polygon_table(int32_t npol, std::span<const double> x, std::span<const double> y,
                            double tol, std::span<double> table) {
  const int64_t v = std::llabs(static_cast<int64_t>(npol));
  if (v <= 0) return 0;
  const size_t count = std::min({static_cast<size_t>(v), x.size(), y.size()});
  const size_t room = table.size() / kPolygonRecord;
  if (count == 0 || room < 2) return 0;

  Box box{x[0], x[0], y[0], y[0]};
  size_t prev = 0;
  int32_t m = 0;
  // Edges 1-2, 2-3, ..., then the closing edge back to vertex 1.
  for (size_t step = 1; step <= count; ++step) {
    const size_t next = step == count ? 0 : step;
    const double xp = x[prev], yp = y[prev], xq = x[next], yq = y[next];
    const double len = std::sqrt((yq - yp) * (yq - yp) + (xp - xq) * (xp - xq));
    if (!(len > 0.0)) continue;
    if (static_cast<size_t>(m) + 1 >= room) return 0;
    double* r = &table[static_cast<size_t>(m) * kPolygonRecord];
    r[0] = (yq - yp) / len;
    r[1] = (xp - xq) / len;
    r[2] = (yp * xq - xp * yq) / len;
    if (std::abs(r[0]) <= tol) {
      r[2] = r[2] / r[1];
      r[0] = 0.0;
      r[1] = 1.0;
      r[3] = std::min(xp, xq);
      r[4] = std::max(xp, xq);
    } else {
      r[3] = std::min(yp, yq);
      r[4] = std::max(yp, yq);
    }
    box = {std::min({box.xmin, xp, xq}), std::max({box.xmax, xp, xq}), std::min({box.ymin, yp, yq}),
           std::max({box.ymax, yp, yq})};
    prev = next;
    ++m;
  }
  if (m < 3) return 0;
  double* r = &table[static_cast<size_t>(m) * kPolygonRecord];
  r[0] = box.xmin;
  r[1] = box.xmax;
  r[2] = box.ymin;
  r[3] = box.ymax;
  return npol < 0 ? -m : m;
}

bool point_in_polygon(double px, double py, int32_t npol, std::span<const double> table,
                      double tol) {
  if (npol == 0) return false;
  const int32_t m = std::abs(npol);
  const Box box = box_at(table, m);
  bool inside = false;
  // The boundary band is tested over the box widened by tol, so a point just outside
  // an edge counts as on it whichever way the ring runs.
  if (in_box(box, px, py, tol)) {
    bool on_edge = false;
    for (int32_t k = 0; k < m && !on_edge; ++k) on_edge = catches(edge_at(table, k), px, py, tol);
    if (on_edge) {
      inside = true;
    } else {
      int64_t p = 0, q = 0;
      for (int32_t k = 0; k < m; ++k) {
        const Edge e = edge_at(table, k);
        if (!(std::abs(e.a) > tol) || !(e.lo <= py && py < e.hi)) continue;
        if (e.a * px + e.b * py + e.c > tol)
          ++p;
        else
          ++q;
      }
      inside = p != q && (p - q) % 2 == 0;
    }
  }
  return npol < 0 ? !inside : inside;
}

bool point_on_polygon(double px, double py, int32_t npol, std::span<const double> table,
                      double tol) {
  const int32_t m = std::abs(npol);
  if (m <= 0) return false;
  if (!in_box(box_at(table, m), px, py, 0.0)) return false;
  for (int32_t k = 0; k < m; ++k)
    if (catches(edge_at(table, k), px, py, tol)) return true;
  return false;
}

double polygon_distance(int32_t npol, std::span<const double> table, double px, double py) {
  const int32_t m = std::abs(npol);
  if (m <= 0) return kNoPolygonDistance;
  const Box box = box_at(table, m);
  double d =
      std::max(std::hypot(px - box.xmin, py - box.ymin), std::hypot(px - box.xmax, py - box.ymax));
  for (int32_t k = 0; k < m; ++k) {
    const Edge e = edge_at(table, k);
    const double p = std::abs(e.a * px + e.b * py + e.c);
    double dist = p;
    if (std::abs(e.a) <= kFlatEdge) {
      if (px < e.lo)
        dist = std::sqrt(p * p + (px - e.lo) * (px - e.lo));
      else if (px > e.hi)
        dist = std::sqrt(p * p + (px - e.hi) * (px - e.hi));
    } else {
      const double t_lo = (e.lo + e.b * e.c) / e.a, t_hi = (e.hi + e.b * e.c) / e.a;
      const double t = e.a * py - e.b * px;
      const bool rising = t_hi > t_lo;
      auto to_end = [&](double y_end) {
        return std::hypot(px + (e.b * y_end + e.c) / e.a, py - y_end);
      };
      if (rising ? t < t_lo : t > t_lo)
        dist = to_end(e.lo);
      else if (rising ? t > t_hi : t < t_hi)
        dist = to_end(e.hi);
    }
    d = std::min(d, dist);
  }
  return d;
}

SegmentLine segment_line(double x1, double y1, double x2, double y2) {
  const double len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  return {len, (y2 - y1) / len, (x1 - x2) / len, (y1 * x2 - x1 * y2) / len};
}

SegmentLine segment_line_single(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float len = std::sqrt(dx * dx + dy * dy);
  const float a = dy / len, b = (x1 - x2) / len, c = (y1 * x2 - x1 * y2) / len;
  return {len, a, b, c};
}

SegmentClip clip_segment_to_polygon(int32_t npol, std::span<const double> table, double tol,
                                    double x1, double y1, double x2, double y2,
                                    const SegmentLine& line) {
  SegmentClip out;
  const int32_t m = std::abs(npol);
  if (tol > line.length || m <= 0) return out;
  const Box box = box_at(table, m);
  if (box.xmin > std::max(x1, x2) || std::min(x1, x2) > box.xmax || box.ymin > std::max(y1, y2) ||
      std::min(y1, y2) > box.ymax)
    return out;
  out.clipped = true;

  std::vector<PolygonPoint>& pts = out.points;
  std::vector<double> dist;
  if (point_in_polygon(x1, y1, npol, table, tol)) {
    pts.push_back({x1, y1});
    dist.push_back(0.0);
  }
  const double xlo = std::min(x1, x2), xhi = std::max(x1, x2);
  const double ylo = std::min(y1, y2), yhi = std::max(y1, y2);
  for (int32_t k = 0; k < m; ++k) {
    const Edge e = edge_at(table, k);
    const double det = line.b * e.a - line.a * e.b;
    if (!(std::abs(det) > tol)) continue;
    const double ix = (e.b * line.c - line.b * e.c) / det;
    const double iy = (line.a * e.c - e.a * line.c) / det;
    if (!(xlo <= ix && ix <= xhi && ylo <= iy && iy <= yhi)) continue;
    const double along = std::abs(e.a) < tol ? ix : iy;
    if (!(e.lo <= along && along <= e.hi)) continue;
    const double d = std::hypot(ix - x1, iy - y1);
    // Before every entry at the same or a greater distance.
    size_t at = 0;
    while (at < dist.size() && dist[at] < d) ++at;
    pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(at), {ix, iy});
    dist.insert(dist.begin() + static_cast<std::ptrdiff_t>(at), d);
  }
  if (point_in_polygon(x2, y2, npol, table, tol)) pts.push_back({x2, y2});

  // Join two pieces that meet at a vertex the segment passes through into the polygon.
  if (pts.size() > 2) {
    size_t i = 1;
    while (i + 1 < pts.size()) {
      const PolygonPoint& p0 = pts[i - 1];
      const PolygonPoint& p1 = pts[i];
      const PolygonPoint& p2 = pts[i + 1];
      if (std::max(std::abs(p0.x - p1.x), std::abs(p0.y - p1.y)) < tol &&
          point_in_polygon((p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0, npol, table, tol)) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        i += 2;
      }
    }
  }
  if (pts.size() % 2 == 1) pts.pop_back();
  return out;
}

}  // namespace qel
