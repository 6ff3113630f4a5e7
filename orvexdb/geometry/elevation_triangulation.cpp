#include "geometry/elevation_triangulation.h"

#include "db/survey_database.h"
#include "util/runtime/support_libraries.h"

#include "dao/layer_state.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"
#include "qelmath_calls/qelmath_calls.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace orvex::geometry {

namespace {

using kestrine::dao::Value;

constexpr double kDegreesToRadians = 0.017453292;
constexpr double kCornerMargin = 20000;
constexpr int32_t kCollinear = -2;

struct Node {
  double x, y, z;
};

double column(kestrine::dao::Recordset& rs, const char* name) {
  const Value v = rs.Fields(name).value();
  return v.is_null() ? -1e32 : v.as_double();
}

// A station's node in the build's frame, from its row's values (-1e32 for a Null).
Node station_node(const StationValues& v, bool map_frame, double cosine, double sine,
                  const PointTransform& t) {
  Node node{0, 0, v.elevation};
  if (map_frame) {
    if (v.map_x > -1e30) {
      node.x = v.map_x;
      node.y = v.map_y;
    } else {
      const double b = (v.local_x - t.origin_x) * t.x_scale;
      const double c = (v.local_y - t.origin_y) * t.y_scale;
      node.x = b * cosine + c * sine + t.new_origin_x;
      node.y = -b * sine + c * cosine + t.new_origin_y;
    }
  } else if (v.local_x > -1e30) {
    node.x = v.local_x;
    node.y = v.local_y;
  } else {
    const double dx = v.map_x - t.new_origin_x, dy = v.map_y - t.new_origin_y;
    node.x = t.origin_x + (cosine * dx - sine * dy) / t.x_scale;
    node.y = t.origin_y + (sine * dx + cosine * dy) / t.y_scale;
  }
  return node;
}

// The stations the build takes, in the order it reads them.
const char* const kStationsSql =
    "SELECT * FROM [Stations Table] WHERE ((LocalX > -1e30 AND LocalY > -1e30) OR (MapX > "
    "-1e30 AND MapY > -1e30) ) AND Elevation > -1e30";

std::vector<StationValues> stored_stations() {
  kestrine::dao::layer_state().current_sql = kStationsSql;
  kestrine::dao::Recordset rs = db::survey_database().database.OpenRecordset(
      kStationsSql, kestrine::dao::RecordsetType::Snapshot);
  std::vector<StationValues> stations;
  for (; !rs.IsEOF(); rs.MoveNext())
    stations.push_back({column(rs, "LocalX"), column(rs, "LocalY"), column(rs, "MapX"),
                        column(rs, "MapY"), rs.Fields("Elevation").value().as_double()});
  rs.Close();
  return stations;
}

// Stations at one position would leave the triangulation library without a mesh: they
// become one node with their mean elevation, in the order of their first appearance.
std::vector<Node> merge_coincident(const std::vector<Node>& stations) {
  std::map<std::pair<double, double>, size_t> index;
  std::vector<Node> merged;
  std::vector<int> counts;
  for (const Node& s : stations) {
    const auto [it, fresh] = index.emplace(std::make_pair(s.x, s.y), merged.size());
    if (fresh) {
      merged.push_back(s);
      counts.push_back(1);
    } else {
      merged[it->second].z += s.z;
      ++counts[it->second];
    }
  }
  for (size_t i = 0; i < merged.size(); ++i) merged[i].z /= counts[i];
  return merged;
}

// Twice the signed area of the triangle o, a, b: above 0 when b lies left of o -> a.
double cross(double ox, double oy, double ax, double ay, double bx, double by) {
  return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox);
}

// The convex hull of the nodes, counter-clockwise (monotone chain); empty when they lie
// on one line.
void station_hull(const std::vector<Node>& nodes, std::vector<double>& hx,
                  std::vector<double>& hy) {
  hx.clear();
  hy.clear();
  std::vector<std::pair<double, double>> p;
  p.reserve(nodes.size());
  for (const Node& n : nodes) p.emplace_back(n.x, n.y);
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return;
  std::vector<std::pair<double, double>> h(2 * p.size());
  size_t k = 0;
  const auto turn = [&](size_t from, const std::pair<double, double>& q) {
    while (k >= from && cross(h[k - 2].first, h[k - 2].second, h[k - 1].first, h[k - 1].second,
                              q.first, q.second) <= 0)
      --k;
  };
  for (const auto& q : p) {
    turn(2, q);
    h[k++] = q;
  }
  for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    turn(lower, p[i]);
    h[k++] = p[i];
  }
  h.resize(k - 1);
  if (h.size() < 3) return;
  for (const auto& q : h) {
    hx.push_back(q.first);
    hy.push_back(q.second);
  }
}

bool inside_hull(const ElevationTriangulation& t, double x, double y) {
  const size_t n = t.hull_x.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const double dx = t.hull_x[j] - t.hull_x[i], dy = t.hull_y[j] - t.hull_y[i];
    const double length = std::hypot(dx, dy);
    // A point on an edge, within a micrometre, is inside.
    if (cross(t.hull_x[i], t.hull_y[i], t.hull_x[j], t.hull_y[j], x, y) < -1e-6 * length)
      return false;
  }
  return true;
}

// The triangulation of `rows` (the stations' rows in the order the table gives them);
// the triangulation library's status (0 built), which the caller reports.
int32_t build(int32_t frame, const std::vector<StationValues>& rows, ElevationTriangulation& t,
              const PointTransform& transform) {
  t.point_count = 0;
  std::vector<Node> stations;
  stations.reserve(rows.size());
  const double r = transform.rotation * kDegreesToRadians;
  const double cosine = std::cos(r), sine = std::sin(r);
  for (const StationValues& row : rows)
    stations.push_back(station_node(row, frame == frame_map, cosine, sine, transform));
  t.hull_x.clear();
  t.hull_y.clear();
  if (stations.size() < 4) return 0;

  double x_min = 1e32, y_min = 1e32, z_min = 1e32, x_max = -1e32, y_max = -1e32, z_max = -1e32;
  float sum = 0;
  for (const Node& s : stations) {
    sum += static_cast<float>(s.z);
    x_min = std::min(x_min, s.x);
    x_max = std::max(x_max, s.x);
    y_min = std::min(y_min, s.y);
    y_max = std::max(y_max, s.y);
    z_min = std::min(z_min, s.z);
    z_max = std::max(z_max, s.z);
  }
  const float mean = sum / static_cast<float>(stations.size());
  t.x_min = x_min;
  t.x_max = x_max;
  t.y_min = y_min;
  t.y_max = y_max;
  t.z_min = z_min;
  t.z_max = z_max;

  const double cx = (x_min + x_max) / 2, cy = (y_min + y_max) / 2;
  std::array<float, 4> quadrant_sum{};
  std::array<int, 4> quadrant_count{};
  for (const Node& s : stations) {
    const size_t q = (s.x >= cx ? 1u : 0u) + (s.y >= cy ? 2u : 0u);
    quadrant_sum[q] += static_cast<float>(s.z);
    ++quadrant_count[q];
  }
  std::array<double, 4> corner_z{};
  for (size_t q = 0; q < 4; ++q) {
    const float quadrant_mean =
        quadrant_count[q] > 0 ? quadrant_sum[q] / static_cast<float>(quadrant_count[q]) : mean;
    corner_z[q] = 2.0 * quadrant_mean - mean;
  }

  const std::vector<Node> nodes = merge_coincident(stations);
  const int32_t n = static_cast<int32_t>(nodes.size()) + 4;
  const size_t slots = static_cast<size_t>(n) + 1;
  t.x.assign(slots, 0);
  t.y.assign(slots, 0);
  t.z.assign(slots, 0);
  const double corner_x[4] = {x_min - kCornerMargin, x_max + kCornerMargin, x_min - kCornerMargin,
                              x_max + kCornerMargin};
  const double corner_y[4] = {y_min - kCornerMargin, y_min - kCornerMargin, y_max + kCornerMargin,
                              y_max + kCornerMargin};
  for (size_t q = 0; q < 4; ++q) {
    t.x[q + 1] = corner_x[q];
    t.y[q + 1] = corner_y[q];
    t.z[q + 1] = corner_z[q];
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    t.x[i + 5] = nodes[i].x;
    t.y[i + 5] = nodes[i].y;
    t.z[i + 5] = nodes[i].z;
  }
  t.end_pointers.assign(static_cast<size_t>(n) + 4 + 1, 0);
  t.node_list.assign(6 * (static_cast<size_t>(n) + 4) + 1, 0);
  t.pointer_list.assign(6 * (static_cast<size_t>(n) + 4) + 1, 0);
  t.next_free = 0;

  const auto trmesh = util::load_qelmath() ? kestrine::qelmath::qelmath_calls().TRMESH8 : nullptr;
  if (!trmesh) throw std::runtime_error("The numerical library is not available");
  int32_t status = 0;
  trmesh(&n, t.x.data() + 1, t.y.data() + 1, t.z.data() + 1, t.node_list.data() + 1,
         t.pointer_list.data() + 1, t.end_pointers.data() + 1, &t.next_free, &status);
  if (status == 0) {
    t.point_count = n;
    station_hull(nodes, t.hull_x, t.hull_y);
  }
  return status;
}

void report_build_status(int32_t status) {
  if (status == 0) return;
  if (status == kCollinear)
    kestrine::prompt::message_box(
        "All Points in the topography file are collinear and the elevation data will be "
        "ignored");
  else
    kestrine::prompt::message_box(
        "The elevation lookup could not be built from the stations (status " +
        std::to_string(status) + ") and the elevation data will be ignored");
}

}  // namespace

bool create_elevation_triangulation(int32_t frame, ElevationTriangulation& t,
                                    const PointTransform& transform) {
  try {
    report_build_status(build(frame, stored_stations(), t, transform));
  } catch (const std::exception& e) {
    t.point_count = 0;
    kestrine::errors::show_error("An error occurred while creating the elevation lookup values: ",
                                 e);
  }
  return t.point_count > 0;
}

bool predict_elevation_triangulation(int32_t frame, const std::vector<StationValues>& added,
                                     ElevationTriangulation& t, const PointTransform& transform) {
  t = ElevationTriangulation{};
  // The statement an error report would name stays the one the program ran last.
  const std::string sql_before = kestrine::dao::layer_state().current_sql;
  try {
    std::vector<StationValues> rows = stored_stations();
    // The table stores a value that is not a number as Null, which reads as unset.
    const auto as_stored = [](double v) { return std::isnan(v) ? -1e32 : v; };
    for (StationValues s : added) {
      s.local_x = as_stored(s.local_x);
      s.local_y = as_stored(s.local_y);
      s.map_x = as_stored(s.map_x);
      s.map_y = as_stored(s.map_y);
      s.elevation = as_stored(s.elevation);
      if (((s.local_x > -1e30 && s.local_y > -1e30) || (s.map_x > -1e30 && s.map_y > -1e30)) &&
          s.elevation > -1e30)
        rows.push_back(s);
    }
    if (build(frame, rows, t, transform) != 0) t = ElevationTriangulation{};
  } catch (const std::exception&) {
    // The real build meets the same table and library, and reports what fails there.
    t = ElevationTriangulation{};
  }
  kestrine::dao::layer_state().current_sql = sql_before;
  return t.point_count > 0;
}

void determine_elevation_range(double& z_min, double& z_max) {
  try {
    const std::string sql =
        "SELECT MIN(Elevation) AS Min,MAX(Elevation) AS Max FROM [Location Lookup Table] WHERE "
        "Elevation>-1e30";
    kestrine::dao::layer_state().current_sql = sql;
    kestrine::dao::Recordset rs =
        db::survey_database().database.OpenRecordset(sql, kestrine::dao::RecordsetType::Snapshot);
    if (!rs.IsEOF()) {
      const Value low = rs.Fields("Min").value(), high = rs.Fields("Max").value();
      if (!low.is_null() && !high.is_null()) {
        const double entry_min = z_min, entry_max = z_max;
        if (entry_min > low.as_double() || entry_min == entry_max) z_min = low.as_double();
        if (entry_max < high.as_double()) z_max = high.as_double();
      }
    }
    rs.Close();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while generating the elevation range: ", e);
  }
}

bool triangulated_elevation(const ElevationTriangulation& t, double x, double y, double& z) {
  const auto intrc = util::load_qelmath() ? kestrine::qelmath::qelmath_calls().INTRC08 : nullptr;
  if (!intrc) throw std::runtime_error("The numerical library is not available");
  int32_t start = 1, status = 0;
  double value = 0;
  intrc(&t.point_count, &x, &y, t.x.data() + 1, t.y.data() + 1, t.z.data() + 1,
        t.node_list.data() + 1, t.pointer_list.data() + 1, t.end_pointers.data() + 1, &start,
        &value, &status);
  if (status < 0) return false;
  z = value;
  return true;
}

std::optional<double> ElevationsByPosition::at(double x, double y) {
  const auto [found, added] =
      answers_.try_emplace(std::pair{std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y)});
  if (added) {
    double z = 0;
    if (elevation_within_stations(t_, x, y, z)) found->second = z;
  }
  return found->second;
}

bool stations_cover_area(const ElevationTriangulation& t) {
  return t.point_count > 0 && t.hull_x.size() >= 3;
}

bool elevation_within_stations(const ElevationTriangulation& t, double x, double y, double& z) {
  if (!stations_cover_area(t) || !inside_hull(t, x, y)) return false;
  return triangulated_elevation(t, x, y, z);
}

void clear_elevation_triangulation(ElevationTriangulation& t) { t = ElevationTriangulation{}; }

}  // namespace orvex::geometry
