#include "display/decay/decay_plot_limits.h"

#include "db/readings/survey_types.h"
#include "debuglog/ignore_failure.h"
#include "display/display_state.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/decay/decay_graph.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace orvex::display {

namespace {

// One step of the limits: a failure skips it and the next step runs.
void step(const std::function<void()>& f) {
  kestrine::debuglog::ignore_failure("a limit that cannot be found keeps its value", f);
}

struct Range {
  float min = 0, max = 0;
  bool usable() const { return min < max; }
};

// An interval of zero, or one that would draw more than 1000 ticks, becomes a tenth of
// the axis.
void settle_tick(GraphApi& g, GraphAxis tick, GraphAxis low, GraphAxis high) {
  const double span = g.axis(high) - g.axis(low);
  const double interval = g.axis(tick);
  if (interval == 0 || span / interval > 1000) g.set_axis(tick, span / 10);
}

// From 0, or from the data where they lie below 0, to the largest plotted value.
AxisRange from_zero(double data_low, double data_high) {
  return {data_low <= data_high ? std::min(0.0, data_low) : 0.0, data_high};
}

}  // namespace

AxisRange range_holding_data(double low, double high, double data_low, double data_high,
                             bool logarithmic) {
  AxisRange r{low, high};
  if (!(data_low <= data_high)) return r;
  if (data_low < r.low && (!logarithmic || data_low > 0)) r.low = data_low;
  r.high = std::max(r.high, data_high);
  return r;
}

void set_decay_plot_limits(GraphApi& g) {
  const view::ViewState& s = view::view_state();
  if (!s.decay_graph_valid) return;
  const util::ProgramPreferences& p = util::program_preferences();
  const RepeatEditorState& e = repeat_editor_state();
  const bool tem = s.loaded_survey_type == db::SurveyType::Tem;
  const bool frequency_domain = !tem && s.loaded_data_type == db::DataType::FrequencyDomain;
  const double x_low = e.decay_data_x_min, x_data = e.decay_data_x_max;
  const double y_low = e.decay_data_y_min, y_data = e.decay_data_y_max;
  const bool log_x = (tem ? p.em_graph_log_x : p.ip_graph_log_x) != 0;
  const bool log_y = (tem ? p.em_graph_log_y : p.ip_graph_log_y) != 0;
  const auto set = [&g](GraphAxis low, GraphAxis high, AxisRange r) {
    g.set_axis(low, r.low);
    g.set_axis(high, r.high);
  };

  step([&] {
    Range x;
    if (tem)
      x = {p.em_graph_min_time, p.em_graph_max_time};
    else if (!frequency_domain)
      x = {p.ip_graph_min_time, p.ip_graph_max_time};
    const bool preset = !frequency_domain && x.usable();
    set(GraphAxis::XMin, GraphAxis::XMax,
        preset ? range_holding_data(x.min, x.max, x_low, x_data, log_x) : from_zero(x_low, x_data));
  });
  step([&] {
    const Range y = tem                ? Range{p.em_graph_min_value, p.em_graph_max_value}
                    : frequency_domain ? Range{p.cr_graph_min_phase, p.cr_graph_max_phase}
                                       : Range{p.ip_graph_min_value, p.ip_graph_max_value};
    const bool preset = p.auto_scale_repeat_graph == 1 && y.usable();
    set(GraphAxis::YMin, GraphAxis::YMax,
        preset ? range_holding_data(y.min, y.max, y_low, y_data, log_y) : from_zero(y_low, y_data));
  });
  step([&] { settle_tick(g, GraphAxis::XTick, GraphAxis::XMin, GraphAxis::XMax); });
  step([&] { settle_tick(g, GraphAxis::YTick, GraphAxis::YMin, GraphAxis::YMax); });
  step([&] { g.DisplayChart(); });
}

void decay_option_clicked(DecayOptionBox box, bool checked) {
  RepeatEditorState& e = repeat_editor_state();
  util::ProgramPreferences& p = util::program_preferences();
  const int32_t value = checked ? 1 : 0;
  int32_t* preference = nullptr;
  switch (box) {
    case DecayOptionBox::Check_show_all:
      preference = &p.show_skipped_readings;
      break;
    case DecayOptionBox::Check_auto_scale:
      preference = &p.auto_scale_repeat_graph;
      break;
    case DecayOptionBox::Check_average:
      e.Check_average = checked;
      preference = &p.display_average;
      break;
    case DecayOptionBox::Check_display_raw_data:
      preference = &p.display_raw_decay;
      break;
    case DecayOptionBox::Check_display_markers:
      preference = &p.display_decay_markers;
      break;
    case DecayOptionBox::Check_hide_merge:
      e.Check_hide_merge = checked;
      break;
    case DecayOptionBox::Check_inverted:
      e.Check_inverted = checked;
      break;
    case DecayOptionBox::Check_repeats:
      e.Check_repeats = checked;
      break;
  }
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  if (s.display_updating) return;
  if (preference) *preference = value;
  v.decay_graph_valid = false;
  display_repeat_graph();
}

}  // namespace orvex::display
