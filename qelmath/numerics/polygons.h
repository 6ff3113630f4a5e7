// Polygon edge table (one normalised line equation and extent per edge, then the
// bounding box) and the point and segment tests that run against it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qel {

// Words per record of the table; the table holds |count| + 1 records.
constexpr int kPolygonRecord = 5;

// Builds the table from V = |npol| vertices (the ring may be open or closed; zero-length
// edges are skipped). Returns the edge count with the sign of npol, or 0 when fewer
// than 3 edges remain. table needs room for 5 * (V + 1) values.
int32_t build_polygon_table(int32_t npol, std::span<const double> x, std::span<const double> y,
                            double tol, std::span<double> table);

// Inside test: true inside or within tol of the boundary; the sense is inverted for a
// negative count; false for a count of 0.
bool point_in_polygon(double px, double py, int32_t npol, std::span<const double> table,
                      double tol);

// Boundary test: true within tol of an edge (inside the closed box only).
bool point_on_polygon(double px, double py, int32_t npol, std::span<const double> table,
                      double tol);

// Unsigned distance to the nearest edge. A failed table (count 0) has no boundary and
// gives kNoPolygonDistance.
constexpr double kNoPolygonDistance = 1.0e32;
double polygon_distance(int32_t npol, std::span<const double> table, double px, double py);

struct PolygonPoint {
  double x, y;
};

// Parts of the segment (x1,y1)-(x2,y2) inside the polygon as (entry, exit) pairs in
// order along it. Empty optional-like result: `clipped` false when the segment is
// shorter than tol or misses the box (callers' outputs are then left alone).
struct SegmentClip {
  bool clipped = false;
  std::vector<PolygonPoint> points;
};

// The segment line (unit normal and constant) the clip works with.
struct SegmentLine {
  double length, a, b, c;
};
SegmentLine segment_line(double x1, double y1, double x2, double y2);
// The same formed from single-precision differences and products.
SegmentLine segment_line_single(float x1, float y1, float x2, float y2);

SegmentClip clip_segment_to_polygon(int32_t npol, std::span<const double> table, double tol,
                                    double x1, double y1, double x2, double y2,
                                    const SegmentLine& line);

}  // namespace qel
