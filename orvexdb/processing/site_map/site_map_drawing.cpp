#include "processing/site_map/site_map_drawing.h"

#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "errors/error_report.h"
#include "geometry/geometry_state.h"
#include "processing/nodes/checked_nodes.h"
#include "processing/site_map/level_data.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_colours.h"
#include "processing/site_map/site_map_data.h"
#include "processing/site_map/site_map_links.h"
#include "processing/timed_trace.h"
#include "progress/progress.h"
#include "util/runtime/event_pump.h"
#include "util/numbers/locale_numbers.h"
#include "util/runtime/program_preferences.h"
#include "util/math/small_math.h"
#include "base/scoped_flag.h"
#include "view/view_state.h"

#include <cmath>
#include <exception>

namespace orvex::processing {

namespace {

struct Placer {
  const SiteMapView& view;
  int height;
  int16_t apply_transform;
  const geometry::PointTransform& transform;

  // Transforms the position; true when it lies strictly inside the view.
  bool place(double& x, double& y) const {
    double z = 0;
    return place(x, y, z, false);
  }
  bool place(double& x, double& y, double& z, bool inclusive) const {
    transform_position(apply_transform, transform, x, y, z);
    const bool inside =
        inclusive ? view.x_min <= x && x <= view.x_max && view.y_min <= y && y <= view.y_max
                  : view.x_min < x && x < view.x_max && view.y_min < y && y < view.y_max;
    x = picture_x(view, x);
    y = picture_y(view, height, y);
    return inside;
  }
};

void fit_view(PlanCanvas& picture, ScaleBar& scale_bar, SiteMapView& v) {
  const double w = picture.width(), h = picture.height();
  if (!(v.zoom > 0)) {
    if (v.y_extent > 0 && v.x_extent > 0) {
      const float extent_ratio = static_cast<float>(v.x_extent / v.y_extent);
      const float picture_ratio = static_cast<float>(w / h);
      v.base_extent =
          static_cast<float>(1.2 * (extent_ratio > picture_ratio ? v.x_extent : v.y_extent));
    }
    const kestrine::base::ScopedFlag guard(view::view_state().control_event_guard);
    scale_bar.set_value(0);
  }
  const int bar = scale_bar.value();
  v.zoom = bar == 0 ? 1.0f : static_cast<float>(std::pow(1.585, -bar));
  v.y_extent = static_cast<double>(v.base_extent) * static_cast<double>(v.zoom);
  v.y_min = v.y_centre - v.y_extent / 2;
  v.y_max = v.y_extent / 2 + v.y_centre;
  v.y_scale = h / v.y_extent;
  v.x_extent = v.y_extent / h * w;
  v.x_min = v.x_centre - v.x_extent / 2;
  v.x_max = v.x_extent / 2 + v.x_centre;
  v.x_scale = w / v.x_extent;
}

void draw_level_values(int32_t coordinate_mode, const NodeTree& tree, PlanCanvas& picture,
                       const Placer& at) {
  load_display_level_data(tree);
  const LevelDisplay& level = processing_state().level_display;
  if (level.level_point_count <= 0) return;
  const view::ViewState& d = view::view_state();
  const size_t cx = coordinate_mode == 1 ? 9 : 7, cy = cx + 1;
  const int32_t n = level.level_point_count;
  const size_t slot = static_cast<size_t>(d.display_colour_index);
  picture.set_pen_width(12);
  util::PacedYield yield;
  for (int32_t i = 1; i <= n; ++i) {
    const auto& pos = level.level_point_positions[static_cast<size_t>(i)];
    double x = pos[cx], y = pos[cy];
    if (at.place(x, y) && slot < level_slot_count) {
      float value = level.level_point_values[static_cast<size_t>(i)][slot];
      const int32_t colour = get_colour_for_value(d.display_colour_index, d.display_range_min,
                                                  d.display_range_max, value);
      if (value > -9990) picture.dot(x, y, colour);
    }
    yield();
  }
  picture.set_pen_width(2);
  if (d.display_survey_type != db::SurveyType::Rip || d.selected_reading_sense != 0) return;
  const double res_min = util::program_preferences().colour_ranges[1].first;
  // The vector length grows with the logarithm of the resistivity over the range's
  // start; a range starting at 0 gives every vector the unit length.
  auto length = [&](float component) {
    const double scale = res_min != 0 ? util::log10_abs(std::fabs(component) / res_min) : 0.0;
    const double l = (scale + 1) * level.level_mean_dipole * at.view.x_scale;
    return component < 0 ? -l : l;
  };
  util::PacedYield vector_yield;
  for (int32_t i = 1; i <= n; ++i) {
    const auto& pos = level.level_point_positions[static_cast<size_t>(i)];
    const auto& v = level.level_point_values[static_cast<size_t>(i)];
    double x = pos[cx], y = pos[cy];
    if (at.place(x, y) && v[14] > 0 && v[16] > 0)
      picture.line(x, y, x + length(v[15]), y - length(v[17]), colour_black);
    vector_yield();
  }
}

void draw_elevations(PlanCanvas& picture, const Placer& at) {
  const SiteMapData& data = processing_state().site_map.data;
  const auto& elevation = geometry::geometry_state().elevation;
  picture.set_pen_width(static_cast<int>(util::round_half_even(view::view_state().dot_size)));
  auto layer = [&](const ElectrodeTable& entries, int32_t count,
                   const std::vector<int32_t>& index) {
    util::PacedYield yield;
    for (int32_t k = 1; k <= count; ++k) {
      const auto& e = entries[static_cast<size_t>(index[static_cast<size_t>(k)])];
      double x = e[1], y = e[2], z = e[3];
      if (at.place(x, y, z, true)) {
        int32_t colour = colour_blue;
        if (z > -99999 && elevation.z_min < elevation.z_max) {
          double t = (z - elevation.z_min) / (elevation.z_max - elevation.z_min);
          if (z < elevation.z_min) t = 0;
          if (z > elevation.z_max) t = 1;
          colour = ramp_colour(static_cast<float>(t));
        }
        picture.dot(x, y, colour);
      }
      yield();
    }
  };
  layer(data.c_electrodes, data.c_position_count, data.c_position_index);
  layer(data.p_electrodes, data.p_position_count, data.p_position_index);
}

void draw_electrodes(const ElectrodeTable& entries, int32_t count, const std::string& nodes,
                     int32_t colour, PlanCanvas& picture, const Placer& at) {
  util::PacedYield yield;
  for (int32_t k = 1; k <= count; ++k) {
    const auto& e = entries[static_cast<size_t>(k)];
    double x = e[1], y = e[2];
    if (node_in_list(nodes, static_cast<int32_t>(e[0])) && at.place(x, y))
      picture.dot(x, y, colour);
    yield();
  }
}

// The electrodes of the readings on display: after the first fall of the plot point
// (the next pseudodepth) only readings beyond the largest plot point so far.
void draw_displayed_readings(int32_t coordinate_mode, PlanCanvas& picture, const Placer& at) {
  const view::ViewState& d = view::view_state();
  const bool map = coordinate_mode == 1;
  const bool tem = d.display_survey_type == db::SurveyType::Tem;
  for (int k = tem ? 2 : 0; k < (tem ? 3 : 4); ++k) {
    const bool current_electrode = k < 2;
    picture.set_pen_width(current_electrode ? 5 : 4);
    float last_plot_point = -1e32f;
    util::PacedYield yield;
    const int32_t n = d.display_reading_count;
    for (int32_t i = 1; i <= n && i < static_cast<int32_t>(d.display_readings.size()); ++i) {
      const db::ReadingValues& r = d.display_readings[static_cast<size_t>(i)];
      const double xs[4] = {map ? r.MapC1X : r.C1X, map ? r.MapC2X : r.C2X, map ? r.MapP1X : r.P1X,
                            map ? r.MapP2X : r.P2X};
      const double ys[4] = {map ? r.MapC1Y : r.C1Y, map ? r.MapC2Y : r.C2Y, map ? r.MapP1Y : r.P1Y,
                            map ? r.MapP2Y : r.P2Y};
      double x = xs[k], y = ys[k];
      const bool inside = at.place(x, y);
      const float plot_point = static_cast<float>(r.PlotPoint);
      if (plot_point >= last_plot_point) {
        last_plot_point = plot_point;
        if (inside) picture.dot(x, y, current_electrode ? colour_red : colour_green);
      }
      yield();
    }
  }
}

}  // namespace

void display_site_map(int32_t coordinate_mode, const NodeTree& tree, PlanCanvas& picture,
                      ScaleBar& scale_bar, const SiteMapOptions& options, int16_t apply_transform,
                      const geometry::PointTransform& transform) {
  SiteMap& map = processing_state().site_map;
  if (map.site_map_drawn != 0) return;
  // Lists a show left waiting are built once the map shows them: a node checked since
  // (the view fitted to it as well), or the electrodes' elevations.
  if (map.data.waiting) {
    int32_t listed = 0, left_out = 0;
    std::string nodes;
    get_checked_node_list(tree, listed, left_out, nodes);
    if (listed > 0)
      reset_sitemap_data(tree, apply_transform, transform);
    else if (options.show_elevation == 1 && options.display_value != 1)
      build_waiting_site_map_data();
  }
  picture.clear();
  if (map.view.y_extent == 0 || !db::survey_database().open) return;
  TimedTrace trace("display_site_map", 0);
  const view::ViewState& d = view::view_state();
  try {
    auto& elevation = geometry::geometry_state().elevation;
    if (options.show_elevation == 1 && elevation.z_min >= elevation.z_max)
      geometry::determine_elevation_range(elevation.z_min, elevation.z_max);
    util::yield_to_events();
    kestrine::progress::BusyScope busy;
    SiteMapView& view = map.view;
    fit_view(picture, scale_bar, view);
    const Placer at{view, picture.height(), apply_transform, transform};

    if (options.display_value == 1)
      draw_level_values(coordinate_mode, tree, picture, at);
    else if (options.show_elevation == 1)
      draw_elevations(picture, at);

    int32_t listed = 0, left_out = 0;
    std::string nodes;
    get_checked_node_list(tree, listed, left_out, nodes);
    if (listed > 0) {
      const SiteMapData& data = map.data;
      const bool tem = d.display_survey_type == db::SurveyType::Tem;
      const float prefs_threshold = util::program_preferences().TEMSEMThreshold;
      const float threshold = prefs_threshold > 0 ? prefs_threshold : 0.0025f;
      picture.set_pen_width(4);
      if (options.hide_plot_points == 0) {
        util::PacedYield yield;
        for (int32_t i = 1; i <= data.plot_point_count; ++i) {
          const auto& p = data.plot_points[static_cast<size_t>(i)];
          double x = p[1], y = p[2];
          if (node_in_list(nodes, data.plot_point_owner[static_cast<size_t>(i)]) &&
              at.place(x, y)) {
            if (tem && static_cast<float>(p[3]) > threshold) {
              picture.set_pen_width(7);
              picture.dot(x, y, colour_red);
              picture.set_pen_width(4);
            }
            picture.dot(x, y, colour_black);
          }
          yield();
        }
      }
      if ((options.show_all_links == 1 || options.show_links == 1) && d.current_node > 0 && !tem)
        draw_site_map_links(tree, picture, options.show_links, apply_transform, transform);
      picture.set_pen_width(2);
      if (!tem)
        draw_electrodes(data.c_electrodes, data.c_electrode_count, nodes, colour_magenta, picture,
                        at);
      draw_electrodes(data.p_electrodes, data.p_electrode_count, nodes, colour_blue, picture, at);
      draw_displayed_readings(coordinate_mode, picture, at);
      picture.set_pen_width(1);
      map.site_map_drawn = -1;
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while displaying the site map: ", e);
    return;
  }
  trace.finish();
}

}  // namespace orvex::processing
