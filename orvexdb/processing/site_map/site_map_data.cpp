#include "processing/site_map/site_map_data.h"

#include "dao/dao.h"
#include "dao/layer_state.h"
#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "errors/error_report.h"
#include "processing/nodes/checked_nodes.h"
#include "processing/processing_state.h"
#include "processing/timed_trace.h"
#include "view/view_state.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orvex::processing {

namespace {

// The points of the survey's listing, met in Owner, x, y order: a row starts a point of
// its own where its node differs from the point before or it lies more than 1 from it, so
// that every node keeps its points whichever nodes are checked.
struct PointRuns {
  int32_t count = 0;
  double previous_x = -1e32, previous_y = -1e32;
  int32_t previous_owner = 0;
  bool starts(int32_t owner, double x, double y) {
    if (count != 0 && owner == previous_owner &&
        std::fabs(x - previous_x) + std::fabs(y - previous_y) <= 1)
      return false;
    ++count;
    previous_x = x, previous_y = y, previous_owner = owner;
    return true;
  }
};

}  // namespace

bool distinct_plot_point_rows(const std::string& x, const std::string& y,
                              std::vector<PlotPointRow>& rows) {
  using kestrine::dao::JetType;
  using kestrine::dao::ValueKind;
  rows.clear();
  try {
    const std::string read =
        "SELECT Owner," + x + "," + y + " FROM [Readings Data Table] WHERE UseReading=Yes;";
    kestrine::dao::layer_state().current_sql = read;
    kestrine::dao::Recordset rs = db::survey_database().database.OpenRecordset(
        read, kestrine::dao::RecordsetType::ForwardOnly);
    const JetType owner_type = rs.Fields(0).type();
    if ((owner_type != JetType::Long && owner_type != JetType::Integer) ||
        rs.Fields(1).type() != JetType::Double || rs.Fields(2).type() != JetType::Double)
      return false;
    const kestrine::dao::Field f[] = {rs.Fields(0), rs.Fields(1), rs.Fields(2)};
    for (; !rs.IsEOF(); rs.MoveNext()) {
      if (f[0].stored_kind() != ValueKind::Long) return false;
      PlotPointRow r;
      const ValueKind kx = f[1].read_stored_double(r.x), ky = f[2].read_stored_double(r.y);
      for (const ValueKind k : {kx, ky})
        if (k != ValueKind::Null && k != ValueKind::Long && k != ValueKind::Double) return false;
      f[0].read_long(r.owner);
      r.has_x = kx != ValueKind::Null;
      r.has_y = ky != ValueKind::Null;
      rows.push_back(r);
    }
  } catch (const kestrine::dao::Error&) {
    // A failed read: the engine's own query runs, and reports it as it always has.
    return false;
  }
  std::sort(rows.begin(), rows.end(),
            [](const PlotPointRow& a, const PlotPointRow& b) { return a.tie() < b.tie(); });
  rows.erase(
      std::unique(rows.begin(), rows.end(),
                  [](const PlotPointRow& a, const PlotPointRow& b) { return a.tie() == b.tie(); }),
      rows.end());
  return true;
}

namespace {

void build_plot_points(int32_t coordinate_mode, SiteMapData& data) {
  const bool tem = view::view_state().display_survey_type == db::SurveyType::Tem;
  const std::string x = coordinate_mode == 1 ? "MapPlotPointX" : "PlotPointX";
  const std::string y = coordinate_mode == 1 ? "MapPlotPointY" : "PlotPointY";
  // A TEM point keeps the largest SD of its rows, whose order among equal places the
  // query leaves to the engine: those are listed by the query itself.
  std::vector<PlotPointRow> rows;
  if (!tem && distinct_plot_point_rows(x, y, rows)) {
    data.plot_point_count = 0;
    if (rows.empty()) return;
    data.plot_point_owner.assign(rows.size() + 1, 0);
    data.plot_points.assign(rows.size() + 1, {0, 0, 0, 0});
    PointRuns runs;
    for (const PlotPointRow& r : rows) {
      if (!r.has_x || !r.has_y || !runs.starts(r.owner, r.x, r.y)) continue;
      const auto i = static_cast<size_t>(runs.count);
      data.plot_point_owner[i] = r.owner;
      auto& p = data.plot_points[i];
      p[1] = r.x, p[2] = r.y, p[3] = -99999;
    }
    data.plot_point_count = runs.count;
    return;
  }
  std::string sql = "SELECT DISTINCT Owner," + x + "," + y;
  sql += tem ? ",SD FROM [Readings Data Table] WHERE UseReading=Yes ORDER BY Owner,"
             : " FROM [Readings Data Table] WHERE UseReading=Yes ORDER BY Owner,";
  sql += x + "," + y + ";";
  kestrine::dao::Recordset rs = db::open_kept(db::survey_database().database, sql);
  data.plot_point_count = 0;
  if (!rs.IsEOF()) {
    rs.MoveLast();
    const long n = rs.RecordCount();
    data.plot_point_count = static_cast<int32_t>(n);
    if (n != 0) {
      data.plot_point_owner.assign(static_cast<size_t>(n) + 1, 0);
      data.plot_points.assign(static_cast<size_t>(n) + 1, {0, 0, 0, 0});
      rs.MoveFirst();
      PointRuns runs;
      for (; !rs.IsEOF(); rs.MoveNext()) {
        const kestrine::dao::Value vx = rs.Fields(1).value();
        const kestrine::dao::Value vy = rs.Fields(2).value();
        if (vx.is_null() || vy.is_null()) continue;
        const double px = vx.as_double(), py = vy.as_double();
        const int32_t owner = rs.Fields(0).value().as_long();
        const auto i = static_cast<size_t>(runs.count);
        if (runs.starts(owner, px, py)) {
          data.plot_point_owner[i + 1] = owner;
          auto& p = data.plot_points[i + 1];
          p[1] = px, p[2] = py;
          p[3] = tem ? rs.Fields(3).value().as_double() : -99999;
        } else if (tem) {
          const kestrine::dao::Value sd = rs.Fields(3).value();
          auto& p = data.plot_points[i];
          if (!sd.is_null() && p[3] < sd.as_double()) p[3] = sd.as_double();
        }
      }
      data.plot_point_count = runs.count;
    }
  }
  rs.Close();
}

// Whether (x, y) counts for the extent, after the transform when one applies.
void widen(double x, double y, int16_t apply_transform, const geometry::PointTransform& transform,
           SiteMapView& v) {
  double scratch = 0;
  transform_position(apply_transform, transform, x, y, scratch);
  if (x < v.x_min) v.x_min = x;
  if (x > v.x_max) v.x_max = x;
  if (y < v.y_min) v.y_min = y;
  if (y > v.y_max) v.y_max = y;
}

// How far beyond the plot points' box, in box sizes, a receiver counts as remote: the
// receivers of a line lie within a few spreads of its plot points.
constexpr double kRemoteBoxSizes = 10;

// Whether a receiver lies so far outside the box of the plot points (none: nothing is
// remote) that it is a remote electrode rather than part of the survey.
bool remote_from(const SiteMapView& box, double x, double y, int16_t apply_transform,
                 const geometry::PointTransform& transform) {
  if (box.x_min > box.x_max || box.y_min > box.y_max) return false;
  double scratch = 0;
  transform_position(apply_transform, transform, x, y, scratch);
  // A single point or a straight line has no size across: the square a lone point
  // is shown in stands for it.
  const double size = std::max({box.x_max - box.x_min, box.y_max - box.y_min, 100.0});
  const double reach = kRemoteBoxSizes * size;
  return x < box.x_min - reach || x > box.x_max + reach || y < box.y_min - reach ||
         y > box.y_max + reach;
}

void settle_axis(double& lo, double& hi) {
  if (lo > hi) {
    lo = -1, hi = 1;
  } else if (lo == hi) {
    lo -= 50, hi += 50;
  }
}

}  // namespace

namespace {

bool built_for(const SiteMapData& data, int32_t coordinate_mode) {
  return data.is_valid != 0 && coordinate_mode == data.coordinate_mode &&
         data.plot_point_count != 0 && data.c_electrode_count != 0 && data.p_electrode_count != 0;
}

bool any_node_checked(const NodeTree& tree) {
  int32_t listed = 0, left_out = 0;
  std::string nodes;
  get_checked_node_list(tree, listed, left_out, nodes);
  return listed > 0;
}

void build_lists(SiteMap& map, int32_t coordinate_mode) {
  map.data.waiting = false;
  build_plot_points(coordinate_mode, map.data);
  if (map.initialise_locations)
    map.initialise_locations(static_cast<int16_t>(coordinate_mode), map.data);
}

// What a new build leaves for the map and the decay graph to draw again.
void mark_built(SiteMap& map, int32_t coordinate_mode) {
  map.data.coordinate_mode = coordinate_mode;
  map.site_map_drawn = 0;
  view::view_state().decay_graph_valid = false;
  view::view_state().decay_graph_skip_details = false;
}

// One build of the lists, traced, and valid once it ends; a failure is shown and keeps the
// earlier flags.
template <typename Build>
void traced_build(const Build& build) {
  TimedTrace trace("initialise_site_map_data", 1);
  try {
    build();
    processing_state().site_map.data.is_valid = -1;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while displaying the site map: ", e);
    return;
  }
  trace.finish();
}

}  // namespace

void initialise_site_map_data(const NodeTree& tree, int32_t coordinate_mode,
                              int16_t apply_transform, const geometry::PointTransform& transform) {
  SiteMap& map = processing_state().site_map;
  if (built_for(map.data, coordinate_mode)) return;
  traced_build([&] {
    build_lists(map, coordinate_mode);
    reset_sitemap_data(tree, apply_transform, transform);
    mark_built(map, coordinate_mode);
  });
}

void initialise_site_map_data_when_shown(const NodeTree& tree, int32_t coordinate_mode,
                                         int16_t apply_transform,
                                         const geometry::PointTransform& transform) {
  SiteMap& map = processing_state().site_map;
  if (built_for(map.data, coordinate_mode)) return;
  if (any_node_checked(tree)) {
    initialise_site_map_data(tree, coordinate_mode, apply_transform, transform);
    return;
  }
  // Another survey's or mode's lists must not stand in for these.
  map.data = SiteMapData{};
  map.data.waiting = true;
  reset_sitemap_data(tree, apply_transform, transform);
  mark_built(map, coordinate_mode);
}

void build_waiting_site_map_data() {
  SiteMap& map = processing_state().site_map;
  if (!map.data.waiting) return;
  traced_build([&] { build_lists(map, map.data.coordinate_mode); });
}

void reset_sitemap_data(const NodeTree& tree, int16_t apply_transform,
                        const geometry::PointTransform& transform) {
  SiteMap& map = processing_state().site_map;
  const SiteMapData& data = map.data;
  SiteMapView& v = map.view;
  TimedTrace trace("reset_sitemap_data", 0);
  try {
    int32_t listed = 0, left_out = 0;
    std::string nodes;
    get_checked_node_list(tree, listed, left_out, nodes);
    // A checked node shows its points and electrodes: lists a show left waiting are built.
    if (listed > 0) build_waiting_site_map_data();
    v.x_min = v.y_min = 1e32;
    v.x_max = v.y_max = -1e32;
    for (int32_t i = 1; i <= data.plot_point_count; ++i) {
      if (!node_in_list(nodes, data.plot_point_owner[static_cast<size_t>(i)])) continue;
      const auto& p = data.plot_points[static_cast<size_t>(i)];
      widen(p[1], p[2], apply_transform, transform, v);
    }
    // Only the receivers: remote current electrodes would shrink the survey to a dot. A
    // remote receiver (a pole array's far electrode) would too: a receiver far outside
    // the plot points' box is left out of the extent (it is still drawn).
    const SiteMapView plot_points_box = v;
    for (int32_t i = 1; i <= data.p_electrode_count; ++i) {
      const auto& e = data.p_electrodes[static_cast<size_t>(i)];
      if (!node_in_list(nodes, static_cast<int32_t>(e[0]))) continue;
      if (remote_from(plot_points_box, e[1], e[2], apply_transform, transform)) continue;
      widen(e[1], e[2], apply_transform, transform, v);
    }
    settle_axis(v.x_min, v.x_max);
    settle_axis(v.y_min, v.y_max);
    const double dx = v.x_max - v.x_min, dy = v.y_max - v.y_min;
    if (dx >= dy) {
      v.y_min -= (dx - dy) / 2;
      v.y_max += (dx - dy) / 2;
    } else {
      v.x_min -= (dy - dx) / 2;
      v.x_max += (dy - dx) / 2;
    }
    v.x_extent = v.x_max - v.x_min;
    v.x_centre = (v.x_max + v.x_min) / 2;
    v.y_extent = v.y_max - v.y_min;
    v.y_centre = (v.y_max + v.y_min) / 2;
    v.zoom = 0;
    map.site_map_drawn = 0;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while resetting the site map: ", e);
    return;
  }
  trace.finish();
}

}  // namespace orvex::processing
