#include "numerics/line_clipping.h"

#include <cmath>

#include "numerics/projections/projections.h"

namespace qel {

namespace {

constexpr double kEdgeTolerance = static_cast<double>(1.0e-5f);
constexpr int kHalvings = 20;

template <typename T>
bool same_place(T x1, T y1, T x2, T y2) {
  return std::hypot(static_cast<double>(x1) - x2, static_cast<double>(y1) - y2) < kEdgeTolerance;
}

// Halving toward the crossing: the point A keeps its side and ends within the
// tolerance of the edge (or after the fixed number of halvings).
template <typename T, typename Inside>
int32_t bisect(T& ax, T& ay, T bx, T by, Inside inside) {
  if (same_place(ax, ay, bx, by)) return 0;
  const bool b_inside = inside(bx, by);
  int32_t halvings = 0;
  while (halvings < kHalvings) {
    const T mx = (ax + bx) / 2, my = (ay + by) / 2;
    ++halvings;
    if (inside(mx, my) == b_inside) {
      bx = mx;
      by = my;
    } else {
      ax = mx;
      ay = my;
    }
    if (same_place(ax, ay, bx, by)) break;
  }
  return halvings;
}

}  // namespace

template <typename T>
int32_t bisect_to_box_edge(T& x1, T& y1, T x2, T y2, std::span<const T, 4> box) {
  return bisect(x1, y1, x2, y2, [&](T x, T y) { return region_code(x, y, box) == 0; });
}

template <typename T>
std::vector<LineSection> window_line_to_box(std::span<T> x, std::span<T> y,
                                            std::span<const T, 4> box) {
  std::vector<LineSection> sections;
  const int32_t n = static_cast<int32_t>(std::min(x.size(), y.size()));
  auto inside = [&](int32_t i) { return region_code(x[i], y[i], box) == 0; };

  int32_t ended_at = -1;   // outside vertex that closed the last section
  T saved_x{}, saved_y{};  // its position before it was moved onto the edge
  int32_t i = 0;
  while (i < n) {
    while (i < n && !inside(i)) ++i;
    if (i >= n) break;

    LineSection s{i == 0 ? 0 : i - 1, 0};
    if (i > 0) {
      if (ended_at == i - 1 && !sections.empty()) {
        // One outside vertex between two sections: draw through it unclipped.
        s.first = sections.back().first;
        sections.pop_back();
        x[i - 1] = saved_x;
        y[i - 1] = saved_y;
      } else {
        bisect_to_box_edge(x[i - 1], y[i - 1], x[i], y[i], box);
      }
    }

    int32_t j = i + 1;
    while (j < n && inside(j)) ++j;
    if (j >= n) {
      s.last = n - 1;
      if (s.last > s.first) sections.push_back(s);
      break;
    }
    s.last = j;
    sections.push_back(s);
    saved_x = x[j];
    saved_y = y[j];
    ended_at = j;
    bisect_to_box_edge(x[j], y[j], x[j - 1], y[j - 1], box);
    i = j + 1;
  }
  return sections;
}

template <typename T>
std::vector<LineSection> window_line_to_geographic(std::span<T> x, std::span<T> y,
                                                   std::span<const double, 4> geo_box, int32_t zone,
                                                   ParamsIn p) {
  std::vector<LineSection> sections;
  const int32_t n = static_cast<int32_t>(std::min(x.size(), y.size()));
  auto inside = [&](double lon, double lat) { return region_code(lon, lat, geo_box) == 0; };
  // Moves vertex k onto the crossing toward (lon, lat) of its neighbour.
  auto move_to_crossing = [&](int32_t k, double lon_k, double lat_k, double lon_nb, double lat_nb) {
    bisect(lon_k, lat_k, lon_nb, lat_nb, inside);
    double e, nth;
    if (ll2en(lon_k, lat_k, zone, e, nth, p) == kConvertDone) {
      x[k] = static_cast<T>(e);
      y[k] = static_cast<T>(nth);
    }
  };

  bool have_prev = false, prev_inside = false;
  double prev_lon = 0, prev_lat = 0;
  T prev_x{}, prev_y{};  // the previous vertex's own position, before any move
  int32_t open_first = -1, ended_at = -1;
  for (int32_t i = 0; i < n; ++i) {
    const T own_x = x[i], own_y = y[i];
    double lon = 0, lat = 0;
    en2ll(static_cast<double>(own_x), static_cast<double>(own_y), zone, lon, lat, p);
    const bool in = inside(lon, lat);
    if (in && !have_prev) {
      open_first = i;
    } else if (in && !prev_inside) {
      if (ended_at == i - 1 && !sections.empty()) {
        // The previous vertex already ends a section: continue that section through
        // it at its own position rather than give it a second, contradicting end.
        open_first = sections.back().first;
        sections.pop_back();
        x[i - 1] = prev_x;
        y[i - 1] = prev_y;
      } else {
        open_first = i - 1;
        move_to_crossing(i - 1, prev_lon, prev_lat, lon, lat);
      }
    } else if (!in && have_prev && prev_inside) {
      if (i > open_first) {
        sections.push_back({open_first, i});
        ended_at = i;
        move_to_crossing(i, lon, lat, prev_lon, prev_lat);
      }
      open_first = -1;
    }
    if (in && i == n - 1 && open_first >= 0 && i > open_first) sections.push_back({open_first, i});
    have_prev = true;
    prev_inside = in;
    prev_lon = lon;
    prev_lat = lat;
    prev_x = own_x;
    prev_y = own_y;
  }
  return sections;
}

template int32_t bisect_to_box_edge<double>(double&, double&, double, double,
                                            std::span<const double, 4>);
template int32_t bisect_to_box_edge<float>(float&, float&, float, float, std::span<const float, 4>);
template std::vector<LineSection> window_line_to_box<double>(std::span<double>, std::span<double>,
                                                             std::span<const double, 4>);
template std::vector<LineSection> window_line_to_box<float>(std::span<float>, std::span<float>,
                                                            std::span<const float, 4>);
template std::vector<LineSection> window_line_to_geographic<double>(std::span<double>,
                                                                    std::span<double>,
                                                                    std::span<const double, 4>,
                                                                    int32_t, ParamsIn);
template std::vector<LineSection> window_line_to_geographic<float>(std::span<float>,
                                                                   std::span<float>,
                                                                   std::span<const double, 4>,
                                                                   int32_t, ParamsIn);

}  // namespace qel
