#include "display/decay/decay_graph.h"

#include "display/decay/decay_plot_limits.h"
#include "display/node/node_display_state.h"
#include "display/readings/display_load.h"
#include "display/repeats/repeat_average.h"
#include "display/repeats/repeat_cell.h"
#include "display/repeats/repeat_details.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/repeats/repeat_points.h"
#include "display/repeats/repeat_series.h"
#include "display/updating_scope.h"
#include "processing/display_reset.h"
#include "processing/processing_state.h"
#include "util/math/axis_steps.h"
#include "util/runtime/program_preferences.h"
#include "util/series_colours.h"
#include "view/view_state.h"

#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "debuglog/ignore_failure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>

namespace orvex::display {

namespace {

constexpr double kNull = -9999;
constexpr int32_t kBlue = 255 * 65536;

// Stands in for a graph the window did not install.
class NoGraph final : public GraphApi {
 public:
  void ClearAll() override {}
  void RegisterData(const GraphTable&) override {}
  void RegisterMarker(const GraphCodes&) override {}
  void RegisterMarkerColour(const GraphCodes&) override {}
  void SetSeriesOptions(int32_t, int32_t, int32_t, const std::string&, int32_t, int32_t,
                        int32_t) override {}
  void DrawLine(double, double, double, double, int32_t, int32_t) override {}
  void DrawRectangle(double, double, double, double, int32_t, int32_t, int32_t) override {}
  void DisplayChart() override {}
  void set_axis(GraphAxis a, double v) override { axes_[static_cast<size_t>(a)] = v; }
  double axis(GraphAxis a) const override { return axes_[static_cast<size_t>(a)]; }
  void set_chart_type(int32_t) override {}
  void set_data_null(double) override {}
  void set_axis_types(int32_t, int32_t) override {}
  void set_enabled(bool) override {}
  void set_display_axes(bool) override {}
  void set_plot_points(bool) override {}
  void RefreshGraph(int32_t) override {}
  void DrawGraphics() override {}
  void select_point(int32_t, int32_t, int32_t) override {}
  int32_t width_twips() const override { return 1; }
  int32_t height_twips() const override { return 1; }

 private:
  std::array<double, 8> axes_{};
};

GraphApi& data_graph() {
  static NoGraph none;
  GraphApi* g = repeat_editor_state().Grapher32_data;
  return g ? *g : none;
}

// Runs one step; a failing step is skipped and the pass goes on.
void step(const std::function<void()>& f) {
  kestrine::debuglog::ignore_failure("a step of the repeat graph is skipped", f);
}

bool shown(const db::ReadingValues& r) {
  return (r.UseReading != 0 && r.UseIP != 0) ||
         util::program_preferences().show_skipped_readings == 1;
}
bool used(const db::ReadingValues& r) { return r.UseReading != 0 && r.UseIP != 0; }

void fill_strip(int32_t first, int32_t n) {
  const view::ViewState& s = view::view_state();
  RepeatEditorState& e = repeat_editor_state();
  for (int32_t i = 0; i < 6; ++i) {
    StripColumn& c = e.strip[static_cast<size_t>(i)];
    c.caption = std::to_string(i + 1);
    c.visible = i < n;
    if (!c.visible) continue;
    const db::ReadingValues& r = s.display_readings.at(static_cast<size_t>(first + i));
    c.colour = util::series_colour(i + 1);
    c.data = r.UseReading != 0 ? 1 : 0;
    c.res = r.UseRes != 0 ? 1 : 0;
    c.ip = r.UseIP != 0 ? 1 : 0;
    c.mask = r.DataMask == 0 ? 1 : r.DataMask == 1 ? 0 : 2;
  }
  e.HScroll_repeat.visible = n > 6;
  if (n > 6) e.HScroll_repeat.max = n - 6;
  e.HScroll_repeat.value = 0;
}

// The EM inversion displays give way to the resistivity graphs and the grid.
void show_resistivity_graphs() {
  using C = processing::FormControl;
  DisplayControls& c = display_controls();
  c.resistivity_graphs_visible = true;
  c.em_inversion_controls_visible = false;
  processing::DatabaseForm* form = processing::processing_state().database_form;
  if (!form) return;
  form->clear_all(C::qzGraph_inversion_RMS);
  form->set_visible(C::qzGraph_inversion_RMS, false);
  form->clear_all(C::qzGraph_EM_profile);
  form->set_visible(C::qzGraph_EM_profile, false);
  form->set_visible(C::Check_EM_inversion_config, false);
  if (view::view_state().em_inversion_config_open) form->unload_em_inversion_config();
  for (C shown_control :
       {C::Grid_station_values, C::Grapher_res, C::Grapher_mx, C::Grapher_electrodes})
    form->set_visible(shown_control, true);
}

bool is_range(float low, float high) { return low < high; }

void automatic_y(float& low, float& high) {
  if (low > 0) low = 0;
  if (low == high) {
    high += 1;
    low -= 1;
  }
}

// `data_x_min` is the smallest plotted x (above the largest when nothing was plotted).
void set_axes(GraphApi& g, const SeriesContext& ctx, GraphRanges r, float data_x_min) {
  const util::ProgramPreferences& p = util::program_preferences();
  const int32_t automatic = p.auto_scale_repeat_graph;
  const bool log_x = (ctx.tem ? p.em_graph_log_x : p.ip_graph_log_x) != 0;
  const bool log_y = (ctx.tem ? p.em_graph_log_y : p.ip_graph_log_y) != 0;
  const float x_data_low = ctx.spectral() ? r.x_min : data_x_min;
  // A range of the preferences is the least the axis shows: a decay reaching beyond it
  // widens it, rather than running out of the plot.
  AxisRange x{0, r.x_max};
  const auto preset_x = [&](float low, float high) {
    x = range_holding_data(low, high, x_data_low, r.x_max, log_x);
  };
  if (ctx.tem) {
    if (is_range(p.em_graph_min_time, p.em_graph_max_time))
      preset_x(p.em_graph_min_time, p.em_graph_max_time);
  } else if (ctx.spectral()) {
    if (automatic == 0 && is_range(p.cr_graph_min_real, p.cr_graph_max_real))
      preset_x(p.cr_graph_min_real, p.cr_graph_max_real);
    else
      x = {r.x_min, r.x_max};
  } else if (!ctx.frequency_domain) {
    if (is_range(p.ip_graph_min_time, p.ip_graph_max_time))
      preset_x(p.ip_graph_min_time, p.ip_graph_max_time);
  }
  g.set_axis(GraphAxis::XMin, x.low);
  g.set_axis(GraphAxis::XMax, x.high);
  float step = 1, low = 0, high = 0;
  util::nice_tick_step(static_cast<float>(g.axis(GraphAxis::XMin)),
                       static_cast<float>(g.axis(GraphAxis::XMax)), 6, step, low, high);
  g.set_axis(GraphAxis::XTick, step);

  // The value axis follows the plotted data unless "Scale " (ResponseAuto) asks for the
  // stored range, as the plot limits of the options box do: a fixed 0 to 200 laid
  // decays of a few mV/V flat along the axis.
  float y0 = r.y_min, y1 = r.y_max;
  const auto preset_y = [&](float lo, float hi) {
    const AxisRange y = range_holding_data(lo, hi, r.y_min, r.y_max, log_y);
    y0 = static_cast<float>(y.low), y1 = static_cast<float>(y.high);
  };
  auto fixed_or_automatic = [&](bool fixed, float lo, float hi) {
    if (fixed)
      preset_y(lo, hi);
    else
      automatic_y(y0, y1);
  };
  if (ctx.tem) {
    fixed_or_automatic(automatic == 1 && is_range(p.em_graph_min_value, p.em_graph_max_value),
                       p.em_graph_min_value, p.em_graph_max_value);
  } else if (ctx.spectral()) {
    if (automatic == 0 && is_range(p.cr_graph_min_imag, p.cr_graph_max_imag))
      preset_y(p.cr_graph_min_imag, p.cr_graph_max_imag);
  } else if (ctx.frequency_domain) {
    const bool needs_range = ctx.plot_kind == kPhase || ctx.plot_kind == kMagnitude;
    fixed_or_automatic(
        automatic == 1 && (!needs_range || is_range(p.cr_graph_min_phase, p.cr_graph_max_phase)),
        p.cr_graph_min_phase, p.cr_graph_max_phase);
  } else {
    fixed_or_automatic(automatic == 1 && is_range(p.ip_graph_min_value, p.ip_graph_max_value),
                       p.ip_graph_min_value, p.ip_graph_max_value);
  }
  g.set_axis(GraphAxis::YMin, y0);
  g.set_axis(GraphAxis::YMax, y1);
  util::nice_tick_step(static_cast<float>(g.axis(GraphAxis::YMin)),
                       static_cast<float>(g.axis(GraphAxis::YMax)), 4, step, low, high);
  g.set_axis(GraphAxis::YTick, step);
}

void draw_chart(GraphApi& g, const SeriesContext& ctx, const GraphRanges& r, float data_x_min,
                int32_t series, bool average) {
  const util::ProgramPreferences& p = util::program_preferences();
  RepeatEditorState& e = repeat_editor_state();
  g.set_chart_type(1);
  g.set_data_null(kNull);
  if (ctx.tem) {
    g.set_axis_types(p.em_graph_log_x, p.em_graph_log_y);
    g.set_axis(GraphAxis::XCutoff, p.em_graph_log_x_cutoff);
    g.set_axis(GraphAxis::YCutoff, p.em_graph_log_y_cutoff);
  } else {
    g.set_axis_types(p.ip_graph_log_x, p.ip_graph_log_y);
    g.set_axis(GraphAxis::XCutoff, p.ip_graph_log_x_cutoff);
    g.set_axis(GraphAxis::YCutoff, p.ip_graph_log_y_cutoff);
  }
  g.RegisterData(e.repeat_plot_data);
  set_axes(g, ctx, r, data_x_min);
  const int32_t marker = p.display_decay_markers != 0 ? 2 : 0;
  for (int32_t s = 1; s <= series; ++s)
    g.SetSeriesOptions(s, 1, e.repeat_series_colours[static_cast<size_t>(s)], "", marker, 1);
  if (average) g.SetSeriesOptions(series, 1, 0, "", marker, 0, 4);
  const double y0 = g.axis(GraphAxis::YMin), y1 = g.axis(GraphAxis::YMax);
  // The TEM merge band spans the value axis: the graph draws a rectangle that reaches
  // past the plot whole, over the axes' labels.
  const auto& band = e.tem_merge_band;
  if (ctx.tem && band[0] > 0)
    step([&] {
      if (band[1] < band[2]) g.DrawRectangle(band[1], y0, band[2], y1, kBlue, -1, 1);
      g.DrawLine(band[0], y0, band[0], y1, kBlue, 1);
    });
  if (y0 < 0 && 0 < y1) g.DrawLine(g.axis(GraphAxis::XMin), 0, g.axis(GraphAxis::XMax), 0, 0, 1);
  // The chargeability window is a time interval: it means nothing on frequency axes.
  if (!ctx.frequency_domain) {
    const processing::TimeWindowSet& set = processing::current_window_set();
    g.DrawLine(set.MxStart, y0, set.MxStart, y1, kBlue, 2);
    g.DrawLine(set.MxEnd, y0, set.MxEnd, y1, kBlue, 2);
  }
  g.DisplayChart();
  if (p.auto_scale_repeat_graph == 1) restore_zoom_info();
}

// The series and ranges of one pass, from the repeat scan on.
void draw_repeats(int32_t first, int32_t n) {
  view::ViewState& s = view::view_state();
  RepeatEditorState& e = repeat_editor_state();
  const SeriesContext ctx = series_context();
  GraphApi& g = data_graph();

  // Repeat scan.
  if (static_cast<int32_t>(s.repeat_list.size()) != n + 1)
    s.repeat_list.assign(static_cast<size_t>(n) + 1, {0, 0, 0, 0});
  e.window_set_id_list.clear();
  int32_t shown_count = 0, used_count = 0, points = 0, widest = -1;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t i = first + k - 1;
    const db::ReadingValues& r = s.display_readings.at(static_cast<size_t>(i));
    s.repeat_list[static_cast<size_t>(k)][1] = i;
    s.repeat_list[static_cast<size_t>(k)][2] = r.ReadingID;
    if (!shown(r)) continue;
    ++shown_count;
    s.repeat_list[static_cast<size_t>(shown_count)][3] = i;
    const int32_t m = repeat_point_count(r, ctx);
    if (m > points) {
      points = m;
      widest = r.SamplesPerSecond > 0 ? -1 : r.TimeWindows;
    }
    if (used(r)) ++used_count;
    if (ctx.frequency_domain) collect_average_window_set(r.TimeWindows);
  }
  step([&] { fill_strip(first, n); });
  if (shown_count == 0) return;

  // Series plan.
  int32_t series = e.Check_repeats ? shown_count : 0;
  const bool average =
      e.Check_average && widest > 0 && (used_count > 1 || (used_count == 1 && !e.Check_repeats));
  AverageWindows windows;
  if (average) {
    ++series;
    windows = set_up_repeat_average(ctx, widest, points);
  }
  if (ctx.tem && !average) {
    if (!e.Check_inverted)
      step(show_resistivity_graphs);
    else if (const auto& inverted = node_display_state().services.display_EMlayer_inversion_RMS)
      step(inverted);
  }
  if (points == 1) points = 2;
  if (series != e.repeat_plot_series_count || points != e.repeat_plot_point_count) {
    e.repeat_plot_data.resize(2 * series, points + 1);
    e.repeat_plot_series_count = series;
    e.repeat_plot_point_count = points;
  }
  if (static_cast<int32_t>(e.repeat_series_colours.size()) != series + 1)
    e.repeat_series_colours.assign(static_cast<size_t>(series) + 1, 0);

  // Series of the repeats.
  GraphRanges r;
  if (ctx.spectral()) r.x_min = 1e32f;
  float data_x_min = 1e32f;
  int32_t made = 0;
  for (int32_t k = 1; k <= n; ++k) {
    const db::ReadingValues& rec = s.display_readings.at(static_cast<size_t>(first + k - 1));
    if (!shown(rec)) continue;
    step([&] {
      const std::vector<SeriesPoint> pts = repeat_series_points(rec, ctx, points);
      if (e.Check_repeats) {
        ++made;
        GraphTable& t = e.repeat_plot_data;
        const int32_t xc = 2 * (made - 1), yc = xc + 1;
        t.at(xc, 0) = 1;
        t.at(yc, 0) = 0;
        e.repeat_series_colours[static_cast<size_t>(made)] = util::series_colour(k);
        int32_t row = 0;
        for (const SeriesPoint& pt : pts) {
          if (++row > points) break;
          t.at(xc, row) = pt.x;
          t.at(yc, row) = pt.y;
        }
        for (++row; row <= points; ++row) t.at(yc, row) = kNull;
      }
      // Only drawn repeat series give the ranges; the average has its fall-backs.
      for (const SeriesPoint& pt : pts) {
        if (!e.Check_repeats || !(pt.y > kNull)) continue;
        r.y_min = std::min(r.y_min, static_cast<float>(pt.y));
        r.y_max = std::max(r.y_max, static_cast<float>(pt.y));
        if (ctx.spectral()) r.x_min = std::min(r.x_min, static_cast<float>(pt.x));
        data_x_min = std::min(data_x_min, static_cast<float>(pt.x));
        r.x_max = std::max(r.x_max, static_cast<float>(pt.x));
      }
      if (e.Check_repeats && rec.SamplesPerSecond <= 0 && rec.NumSamples == 1 && r.y_min == r.y_max)
        r.y_max += 0.1f * std::abs(r.y_max);
      if (average && used(rec)) accumulate_repeat_average(rec, ctx, windows, points);
    });
  }
  e.decay_data_x_max = r.x_max;
  e.decay_data_y_max = r.y_max;
  e.decay_data_x_min = data_x_min;
  e.decay_data_y_min = r.y_min;
  // A margin above the curves, and below them where they fall under 0, so that no point
  // sits on the plot's frame.
  const float margin = 0.05f * (r.y_max - r.y_min);
  r.y_max += margin;
  if (r.y_min < 0 && margin > 0) r.y_min -= margin;

  // Chart.
  if (s.decay_graph_skip_details) return;
  if (!((points >= 1 && made > 0) || (!e.Check_repeats && average))) return;
  if (average) step([&] { add_average_series(ctx, windows, series, points, r); });
  if (r.y_max > r.y_min) step([&] { draw_chart(g, ctx, r, data_x_min, series, average); });
}

}  // namespace

void save_zoom_info() {}
void restore_zoom_info() {}

void display_repeat_graph() {
  view::ViewState& s = view::view_state();
  if (s.decay_graph_valid) return;
  int32_t first = 0, last = 0;
  if (!current_cell_range(first, last)) return;
  read_cell_decays(first, last);
  bool traced = false;
  step([&] {
    kestrine::debuglog::trace_start("display_repeat_graph");
    traced = true;
  });
  step(display_repeat_points);
  step(display_repeat_averages);
  save_zoom_info();
  GraphApi& g = data_graph();
  RepeatControls& c = display_controls().repeat;
  if (!s.decay_graph_skip_details) {
    c.Label_graph.clear();
    step([&] { g.ClearAll(); });
  }
  const int32_t n = last - first + 1;
  s.repeat_count = n;
  step([&] { c.Label_graph = repeat_cell_caption(); });
  // Nested in the refresh's own mark: the previous mark comes back on the way out.
  UpdatingScope updating;
  step([&] { draw_repeats(first, n); });
  // End, on every path.
  step([&] { g.set_enabled(true); });
  s.decay_graph_valid = true;
  if (auto& shown = repeat_editor_state().repeat_controls_shown) shown();
  // The graph writes its start line only; its depth is given back without an exit line.
  if (traced) --kestrine::debuglog::debug_log_state().trace_depth;
}

void install_repeat_editor_reset() {
  processing::processing_state().display_array_resets.push_back([] {
    RepeatEditorState& e = repeat_editor_state();
    e.repeat_plot_data = GraphTable{};
    e.repeat_plot_series_count = e.repeat_plot_point_count = 0;
    e.repeat_series_colours.assign(1, 0);
    e.window_set_id_list.clear();
    e.repeat_average_sums.clear();
    e.average_window_values.clear();
  });
}

}  // namespace orvex::display
