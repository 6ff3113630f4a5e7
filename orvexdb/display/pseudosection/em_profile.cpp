// The panel's profile graph as a multi-channel EM profile: one line per time window
// across the plot points of the line.
#include "display/pseudosection/pseudosection_panel.h"
#include "errors/error_report.h"
#include "util/math/axis_steps.h"
#include "util/runtime/program_preferences.h"
#include "util/series_colours.h"
#include "view/view_state.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace orvex::display {

namespace {

// The windows a reading of `samples` windows shows, and in which column.
struct WindowRange {
  int32_t first = 1, last = 0;
  bool ranged = false;  // window w in column w - first + 1; else window w in column w
  int32_t column(int32_t w) const { return ranged ? w - first + 1 : w; }
  bool shows(int32_t w) const { return !ranged || (w >= first && w <= last); }
};

WindowRange window_range(int32_t samples) {
  const auto& p = util::program_preferences();
  WindowRange r;
  r.first = p.decay_plot_first_channel >= 1 ? p.decay_plot_first_channel : 1;
  r.last = p.decay_plot_last_channel >= 1 ? p.decay_plot_last_channel : samples;
  r.ranged = r.first < r.last;
  return r;
}

// The step of a nice_tick_step widened so that the axis carries at most about 8 labels.
float widened(float step, float lo, float hi) {
  const float steps = (hi - lo) / step;
  if (steps > 16) return step * 4;
  if (steps > 8) return step * 2;
  return step;
}

}  // namespace

void PseudosectionPanel::display_em_profile() {
  if (!ip_graph_) return;
  GraphApi& g = *ip_graph_;
  const view::ViewState& s = view::view_state();
  const auto& prefs = util::program_preferences();
  try {
    const int32_t np = s.plot_point_count;
    const bool channels_set =
        prefs.decay_plot_first_channel >= 1 || prefs.decay_plot_last_channel >= 1;
    // One reading a plot point is assumed; a line with fewer readings stops at the last.
    const int32_t readings = std::min(np, s.display_reading_count);
    em_profile_window_count = 0;
    for (int32_t i = 1; i <= readings; ++i) {
      const int32_t samples = s.display_readings.at(static_cast<size_t>(i)).NumSamples;
      int32_t contribution = samples;
      if (channels_set) {
        const WindowRange r = window_range(samples);
        contribution = std::min(r.last, samples) - r.first + 1;
      }
      em_profile_window_count = std::max(em_profile_window_count, contribution);
    }
    g.set_chart_type(1);
    g.set_data_null(-1e32);
    if (prefs.em_graph_log_y == 1) {
      g.set_axis_types(0, 1);
      g.set_axis(GraphAxis::YCutoff, prefs.em_graph_log_y_cutoff);
    } else {
      g.set_axis_types(0, 0);
    }
    const int32_t n1 = s.display_reading_count >= 1 ? s.display_readings.at(1).NumSamples : 0;
    // Every window of the first reading may be shown, however few the columns counted.
    const int32_t columns = std::max(em_profile_window_count, n1);
    em_profile_data.resize(columns + 1, np + 1);
    em_profile_data.at(0, 0) = 1;
    float lo = 1e32f, hi = -1e32f;
    const WindowRange range = window_range(n1);
    for (int32_t i = 1; i <= np; ++i) {
      em_profile_data.at(0, i) = s.display_plot_points.at(static_cast<size_t>(i));
      const std::vector<double>* values = static_cast<size_t>(i) < s.em_plot_point_values.size()
                                              ? &s.em_plot_point_values[static_cast<size_t>(i)]
                                              : nullptr;
      for (int32_t w = 1; w <= n1; ++w) {
        if (!range.shows(w)) continue;
        const double v = values && static_cast<size_t>(w) < values->size()
                             ? (*values)[static_cast<size_t>(w)]
                             : -1e32;
        em_profile_data.at(range.column(w), i) = v;
        if (v > -1e30) {
          lo = std::min(lo, static_cast<float>(v));
          hi = std::max(hi, static_cast<float>(v));
        }
      }
    }
    g.RegisterData(em_profile_data);
    for (int32_t w = 1; w <= n1; ++w) {
      if (!range.shows(w)) continue;
      const int32_t series = range.column(w);
      g.SetSeriesOptions(1, series, util::series_colour(series), "", 0, 1);
    }
    if (prefs.em_graph_log_y != 0) {
      g.set_axis(GraphAxis::YTick, 1);
      g.set_axis(GraphAxis::YMin, lo);
      g.set_axis(GraphAxis::YMax, hi);
    } else {
      float step = 1, low = 0, high = 0;
      util::nice_tick_step(lo, hi, 32, step, low, high);
      g.set_axis(GraphAxis::YTick, widened(step, low, high));
      g.set_axis(GraphAxis::YMin, low);
      g.set_axis(GraphAxis::YMax, high);
    }
    if (np >= 1) {
      const auto first = static_cast<float>(s.display_plot_points.at(1));
      const auto last = static_cast<float>(s.display_plot_points.at(static_cast<size_t>(np)));
      float step = 1, low = first, high = last;
      util::nice_tick_step(first, last, 10, step, low, high);
      if (!(last > first)) {
        // One plot point: the point itself, widened by a step on each side.
        low = first - step;
        high = first + step;
      }
      g.set_axis(GraphAxis::XMin, low);
      g.set_axis(GraphAxis::XMax, high);
      g.set_axis(GraphAxis::XTick, widened(step, low, high));
    }
    g.set_plot_points(true);
    g.set_display_axes(false);
    g.RefreshGraph(0);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while generating the graph: ", e);
  }
}

}  // namespace orvex::display
