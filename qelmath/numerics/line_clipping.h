// Cutting a polyline into the sections that lie inside a window, ready for drawing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "numerics/projections/ellipsoids.h"

namespace qel {

// Region code bits of a point against a box (xmin, xmax, ymin, ymax); 0 is inside,
// points on an edge are inside.
constexpr int32_t kLeftOfBox = 1, kRightOfBox = 2, kBelowBox = 4, kAboveBox = 8;

template <typename T>
int32_t region_code(T x, T y, std::span<const T, 4> box) {
  int32_t code = x < box[0] ? kLeftOfBox : (x > box[1] ? kRightOfBox : 0);
  code += y < box[2] ? kBelowBox : (y > box[3] ? kAboveBox : 0);
  return code;
}

// Moves (x1, y1) toward (x2, y2), which lies on the other side of the box's edge, to
// within the edge tolerance of the crossing; returns the number of halvings.
template <typename T>
int32_t bisect_to_box_edge(T& x1, T& y1, T x2, T y2, std::span<const T, 4> box);

// Sections as 0-based first/last vertex indices.
struct LineSection {
  int32_t first, last;
};

// Box mode: sections of the line inside box; the outside vertices next to each
// section are moved onto the edge in place. Sections separated by exactly one
// outside vertex are merged and that vertex keeps its own position.
template <typename T>
std::vector<LineSection> window_line_to_box(std::span<T> x, std::span<T> y,
                                            std::span<const T, 4> box);

// Geographic mode: the window is (lonmin, lonmax, latmin, latmax) and the line is in
// map coordinates of the projection block p; crossings are found in longitude and
// latitude and converted back.
template <typename T>
std::vector<LineSection> window_line_to_geographic(std::span<T> x, std::span<T> y,
                                                   std::span<const double, 4> geo_box, int32_t zone,
                                                   ParamsIn p);

}  // namespace qel
