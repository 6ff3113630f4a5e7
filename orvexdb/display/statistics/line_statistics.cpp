#include "display/statistics/line_statistics.h"

#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "processing/processing_state.h"
#include "util/math/axis_steps.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/runtime/program_preferences.h"
#include "util/parsing/text_tokens.h"
#include "view/view_state.h"

#include "base/text.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"
#include "settings/application_keys.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include <cmath>
#include <stdexcept>

namespace orvex::display {

namespace {

constexpr std::string_view kApplication = kestrine::settings::program_application;
constexpr const char* kSection = "LineStats";
constexpr const char* kValueName = "Parameters";
constexpr const char* kNoValue = "<no value>";
// Colours as the graph control takes them: blue, green and red in that order of bytes.
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kRed = 0x0000FF;
constexpr float kMissing = -9999;
constexpr double kNoRightAxis = -99999;  // the graph's right axis repeats the left one

// Two quantities against position: the right one is laid over the left axis.
bool shares_left_axis(const CrossplotState& c) {
  return c.display_style == kStylePoints && c.left_quantity != c.right_quantity && c.axis_ratio > 0;
}

// A right value's height on the left axis, and the right value at a height.
double right_on_left_axis(const CrossplotState& c, double right) {
  return c.left_min + (right - c.right_min) * c.axis_ratio;
}
double left_on_right_axis(const CrossplotState& c, double height) {
  return c.right_min + (height - c.left_min) / c.axis_ratio;
}

// A round tick interval of at most eight steps over the range (1 for an empty range).
double nice_step(double lo, double hi) {
  float step = 1, low = 0, high = 0;
  if (hi > lo)
    util::nice_tick_step(static_cast<float>(lo), static_cast<float>(hi), 8, step, low, high);
  return step;
}

bool in_use(const db::ReadingValues& r) {
  return r.UseReading != 0 && r.UseRes != 0 && r.UseIP != 0;
}

// The plot-point and level indexes of display reading i.
std::array<int32_t, 2> cell_of(int32_t i) {
  const auto& cells = view::view_state().reading_cell;
  if (i < 0 || static_cast<size_t>(i) >= cells.size()) return {-1, -1};
  return {cells[static_cast<size_t>(i)][1], cells[static_cast<size_t>(i)][2]};
}

double level_depth(int32_t level) {
  const view::ViewState& s = view::view_state();
  return level >= 1 && level <= s.level_count ? s.display_levels[static_cast<size_t>(level)] : 0;
}

// The entry of the receiver dipole list, from 1; 0 when outside it.
double rx_dipole_size(int32_t index) {
  const NodeDisplayState& n = node_display_state();
  return index >= 1 && index <= n.rx_dipole_count ? n.rx_dipole_values[static_cast<size_t>(index)]
                                                  : 0;
}

float size_or_default(double size) { return size == 0 ? 100.0f : static_cast<float>(size); }

void select_list(std::vector<std::string>& items, int32_t& index, int32_t wanted) {
  index = wanted >= 0 && wanted < static_cast<int32_t>(items.size()) ? wanted : -1;
}

int32_t nearest_whole(const std::string& token) {
  if (!util::is_numeric(token)) return 0;
  return static_cast<int32_t>(util::round_half_even(util::leading_number(token)));
}

std::string choice_text(int32_t v) { return (v >= 0 ? " " : "") + std::to_string(v); }

}  // namespace

CrossplotState& crossplot_state() {
  static CrossplotState state;
  return state;
}

void reset_crossplot_state() { crossplot_state() = CrossplotState{}; }

std::optional<float> crossplot_value(const db::ReadingValues& r, int32_t quantity) {
  switch (quantity) {
    case kQuantityRho:
      return static_cast<float>(r.ApparentResistivity);
    case kQuantityMx:
      return static_cast<float>(r.Mx);
    case kQuantityVp: {
      const float vp = static_cast<float>(r.PrimaryVoltage);
      return vp > 0 && util::program_preferences().DisplayLogRes == 1 ? std::log(vp) : vp;
    }
    case kQuantityTxI:
      return r.TransmitterCurrent;
    case kQuantitySD:
      return static_cast<float>(r.SD);
    case kQuantitySP:
      return static_cast<float>(r.SelfPotential);
    case kQuantityRhoMod:
      return static_cast<float>(r.ApparentResistivityModel);
    case kQuantityMxMod:
      return static_cast<float>(r.MxModel);
    case kQuantityRes:
      // A missing voltage or current gives no resistance rather than a made-up one.
      if (r.PrimaryVoltage <= kMissing || r.TransmitterCurrent <= kMissing) return kMissing;
      if (r.TransmitterCurrent == 0) return std::nullopt;
      return static_cast<float>(r.PrimaryVoltage / r.TransmitterCurrent);
    case kQuantityResMod:
      // The stored factor K (G / 2 pi) of the reading, on both axes; the display's
      // readings are not written.
      if (r.ApparentResistivityModel <= kMissing || r.GeometricFactor <= kMissing) return kMissing;
      return static_cast<float>(r.ApparentResistivityModel * r.GeometricFactor);
    case kQuantityCRx:
      return static_cast<float>(r.ContactResistance);
    default:
      return kMissing;
  }
}

std::string crossplot_setting_text(const CrossplotState& s) {
  return choice_text(s.left_quantity) + ";" + choice_text(s.right_quantity) + ";" +
         choice_text(s.range_mode) + ";" + choice_text(s.display_style);
}

void LineStatistics::load() {
  CrossplotState& c = crossplot_state();
  DisplayState& d = display_state();
  const int32_t current = view::view_state().selected_rx_dipole_index;
  if (current >= 1 && current <= node_display_state().rx_dipole_count) {
    c.dipole_index = current;
    c.dipole_size = size_or_default(rx_dipole_size(current));
  } else {
    c.dipole_index = 0;
    c.dipole_size =
        size_or_default(node_display_state().rx_dipole_count > 0 ? rx_dipole_size(1) : 100.0);
  }
  d.line_stats_open = true;
  controls_.x_axis_items.assign(kCrossplotQuantityTexts.begin(), kCrossplotQuantityTexts.end());
  controls_.y_axis_items = controls_.x_axis_items;

  std::string stored =
      kestrine::settings::GetSetting(kestrine::settings::settings_choice().settings_use_vba,
                                     kApplication, kSection, kValueName, kNoValue);
  if (stored != kNoValue && !stored.empty()) {
    std::array<int32_t, 4> v{};
    for (int32_t& x : v) x = nearest_whole(util::next_token(stored));
    // The stored choices apply once per run, the first time the window opens; numbers
    // outside the lists fall back to the lists' first entries.
    if (c.left_quantity < 0) {
      const auto within = [](int32_t x, size_t n) {
        return x >= 0 && x < static_cast<int32_t>(n) ? x : 0;
      };
      c.left_quantity = within(v[0], kCrossplotQuantityTexts.size());
      c.right_quantity = within(v[1], kCrossplotQuantityTexts.size());
      c.range_mode = within(v[2], kCrossplotRangeTexts.size());
      c.display_style = within(v[3], kCrossplotStyleTexts.size());
    }
  }
  if (c.left_quantity < 0) c.left_quantity = kQuantityRho;
  if (c.right_quantity < 0) c.right_quantity = kQuantityMx;
  select_list(controls_.x_axis_items, controls_.x_axis_index, c.left_quantity);
  select_list(controls_.y_axis_items, controls_.y_axis_index, c.right_quantity);

  controls_.dipole_items = {"All Dipoles"};
  for (int32_t k = 1; k <= node_display_state().rx_dipole_count; ++k)
    controls_.dipole_items.push_back(
        util::format_pattern(rx_dipole_size(k), util::kStoredPosition));
  controls_.spread_text = "0.25";
  c.spread = 0.25f;
  c.hide_masked = 0;
  // Selecting the entries runs the lists' clicks, which redraw the crossplot.
  dipole_clicked(c.dipole_index);
  range_clicked(c.range_mode);
  style_clicked(c.display_style);
}

void LineStatistics::unload() {
  display_state().line_stats_open = false;
  int32_t status = 0;
  (void)kestrine::settings::SaveSetting(kestrine::settings::settings_choice().settings_use_vba,
                                        kApplication, kSection, kValueName,
                                        crossplot_setting_text(crossplot_state()), status);
}

void LineStatistics::update_plot() {
  CrossplotState& c = crossplot_state();
  graph_.ClearAll();
  c.point_count = 0;
  if (c.left_quantity >= 0 && c.right_quantity >= 0) generate_crossplot();
}

void LineStatistics::generate_crossplot() {
  DisplayState& d = display_state();
  view::ViewState& v = view::view_state();
  CrossplotState& c = crossplot_state();
  if (d.node_display_busy) return;
  try {
    graph_.ClearAll();
    if (v.plot_point_count <= 0 || v.level_count <= 0 || c.left_quantity < 0 ||
        c.right_quantity < 0)
      return;

    // 1. Collect the points.
    const int32_t n = v.display_reading_count;
    c.reading_index.assign(static_cast<size_t>(n) + 1, 0);
    c.point_values.assign(static_cast<size_t>(n) + 1, {0, 0});
    c.point_count = 0;
    int32_t current_plot = -1;
    const bool by_station = c.range_mode == kRangeStation;
    double x_min = by_station ? 1e32 : 0, x_max = by_station ? -1e32 : 0;
    // The current plot point, for the spread filter; when the display has none (its
    // index is -1 after the display data were regenerated) no spread filter applies.
    const bool current_known =
        v.current_plot_point >= 1 && v.current_plot_point <= v.plot_point_count;
    const double current_position =
        current_known ? v.display_plot_points[static_cast<size_t>(v.current_plot_point)] : 0;
    const float chosen_dipole = static_cast<float>(rx_dipole_size(c.dipole_index));
    bool first = true;
    for (int32_t i = 1; i <= n; ++i) {
      const db::ReadingValues& r = v.display_readings[static_cast<size_t>(i)];
      if (!in_use(r)) continue;
      const std::optional<float> left = crossplot_value(r, c.left_quantity);
      const std::optional<float> right =
          c.right_quantity == c.left_quantity ? left : crossplot_value(r, c.right_quantity);
      if (!left || !right) throw std::runtime_error("Division by zero");
      if (!(*left > kMissing && *right > kMissing)) continue;
      if (first) {
        c.left_min = c.left_max = *left;
        c.right_min = c.right_max = *right;
        first = false;
      } else {
        c.left_min = std::min(c.left_min, *left);
        c.left_max = std::max(c.left_max, *left);
        c.right_min = std::min(c.right_min, *right);
        c.right_max = std::max(c.right_max, *right);
      }
      if (c.hide_masked == 1 && r.DataMask == 1) continue;
      const auto [plot_index, level_index] = cell_of(i);
      if (level_index > 0) {
        if (by_station) {
          x_min = std::min(x_min, r.PlotPoint);
          x_max = std::max(x_max, r.PlotPoint);
        } else {
          x_max = std::max(x_max, level_depth(level_index));
        }
      }
      if (!by_station) {
        if (c.range_mode == kRangeLine && current_known &&
            std::fabs(r.PlotPoint - current_position) / c.dipole_size > c.spread)
          continue;
        if (c.dipole_size > 0 && c.dipole_index > 0 && chosen_dipole > 0 &&
            std::fabs(r.RxDipole - c.dipole_size) > 0.1f)
          continue;
      }
      ++c.point_count;
      c.reading_index[static_cast<size_t>(c.point_count)] = i;
      c.point_values[static_cast<size_t>(c.point_count)] = {*left, *right};
      if (plot_index == v.current_plot_point && level_index == v.current_level)
        current_plot = c.point_count;
    }
    if (c.point_count == 0) return;

    // 2. The series. With two quantities against position the right values are laid
    // over the left range, its minimum on the left minimum, so that both series stay
    // inside the axis and the right axis can carry the right quantity's own values.
    const bool scatter = c.display_style == kStyleScatter;
    const bool one_quantity = c.left_quantity == c.right_quantity;
    const int32_t columns = scatter || one_quantity ? 2 : 4;
    c.axis_ratio = 1;
    if (!scatter && !one_quantity && c.right_min < c.right_max)
      c.axis_ratio = (c.left_max - c.left_min) / (c.right_max - c.right_min);
    const bool two_axes = columns == 4 && shares_left_axis(c);
    const int32_t series = columns / 2;
    c.plot_data.resize(columns, c.point_count + 1);
    c.marker_colours.resize(series, c.point_count);
    for (int32_t col = 0; col < columns; ++col) c.plot_data.at(col, 0) = col % 2 == 0 ? 1 : 0;
    for (int32_t k = 1; k <= c.point_count; ++k) {
      const size_t row = static_cast<size_t>(k);
      const int32_t i = c.reading_index[row];
      const auto& values = c.point_values[row];
      if (scatter) {
        c.plot_data.at(0, k) = values[0];
        c.plot_data.at(1, k) = values[1];
      } else {
        const int32_t level_index = cell_of(i)[1];
        const double position = by_station ? v.display_readings[static_cast<size_t>(i)].PlotPoint
                                : level_index > 0 ? level_depth(level_index)
                                                  : 0.0;
        c.plot_data.at(0, k) = position;
        c.plot_data.at(1, k) = values[0];
        if (columns == 4) {
          c.plot_data.at(2, k) = position;
          c.plot_data.at(3, k) = right_on_left_axis(c, values[1]);
        }
      }
      c.marker_colours.at(1, k) = kBlue;
      if (series == 2) c.marker_colours.at(2, k) = kRed;
    }

    // 3. Drawing.
    using A = GraphAxis;
    graph_.ClearAll();
    graph_.RegisterData(c.plot_data);
    graph_.RegisterMarkerColour(c.marker_colours);
    if (scatter) {
      graph_.set_chart_type(0);
      const auto axis = [this](float lo, float hi, A min, A max, A tick) {
        float step = 1, low = lo, high = hi;
        util::nice_tick_step(lo, hi, 8, step, low, high);
        // One value (or all equal): a range of one unit around it keeps the point in view.
        if (!(hi > lo)) {
          low = lo - 1;
          high = hi + 1;
        }
        graph_.set_axis(min, low);
        graph_.set_axis(max, high);
        graph_.set_axis(tick, step);
      };
      axis(c.left_min, c.left_max, A::XMin, A::XMax, A::XTick);
      axis(c.right_min, c.right_max, A::YMin, A::YMax, A::YTick);
      graph_.set_display_axes(true);
    } else {
      graph_.set_chart_type(c.range_mode == kRangePlotpoint ? 0 : 1);
      graph_.set_axis(A::XMin, x_min);
      graph_.set_axis(A::XMax, x_max);
      graph_.set_axis(A::XTick, c.dipole_size);
      graph_.set_axis(A::YMin, c.left_min);
      graph_.set_axis(A::YMax, c.left_max);
      graph_.set_axis(A::YTick, nice_step(c.left_min, c.left_max));
    }
    // The right axis: the right quantity over the left axis' limits, or the left labels.
    if (two_axes)
      graph_.set_right_axis(c.right_min, left_on_right_axis(c, c.left_max),
                            nice_step(c.right_min, left_on_right_axis(c, c.left_max)));
    else
      graph_.set_right_axis(kNoRightAxis, kNoRightAxis, 1);
    graph_.SetSeriesOptions(1, 1, kBlue, "", 2, -1);
    if (series == 2) graph_.SetSeriesOptions(2, 1, kRed, "", 4, -1);
    graph_.DisplayChart();

    // 4. Highlight and flags.
    if (current_plot >= 1) graph_.select_point(1, 1, current_plot);
    d.crossplot_current = true;
    d.crossplot_point_current = true;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while displaying the crossplot: ", e);
  }
}

void LineStatistics::select_crossplot_point() {
  DisplayState& d = display_state();
  view::ViewState& v = view::view_state();
  CrossplotState& c = crossplot_state();
  if (d.node_display_busy || !d.crossplot_current) return;
  try {
    int32_t found = 0;
    for (int32_t k = 1; k <= c.point_count; ++k) {
      const auto [plot_index, level_index] = cell_of(c.reading_index.at(static_cast<size_t>(k)));
      if (plot_index == v.current_plot_point && level_index == v.current_level) found = k;
    }
    if (found > 0) {
      graph_.select_point(1, 1, found);
      d.crossplot_point_current = true;
    } else {
      d.crossplot_point_current = false;
    }
  } catch (const std::exception&) {
    d.crossplot_point_current = false;
  }
}

void LineStatistics::x_axis_clicked(int32_t index) {
  controls_.x_axis_index = index;
  crossplot_state().left_quantity = index;
  update_plot();
}

void LineStatistics::y_axis_clicked(int32_t index) {
  controls_.y_axis_index = index;
  crossplot_state().right_quantity = index;
  update_plot();
}

void LineStatistics::range_clicked(int32_t index) {
  controls_.range_index = index;
  crossplot_state().range_mode = index;
  update_plot();
}

void LineStatistics::style_clicked(int32_t index) {
  controls_.style_index = index;
  crossplot_state().display_style = index;
  update_plot();
}

void LineStatistics::dipole_clicked(int32_t index) {
  CrossplotState& c = crossplot_state();
  controls_.dipole_list_index = index;
  c.dipole_index = index;
  const int32_t count = node_display_state().rx_dipole_count;
  c.dipole_size = size_or_default(index >= 1  ? rx_dipole_size(index)
                                  : count > 0 ? rx_dipole_size(1)
                                              : 100.0);
  update_plot();
}

void LineStatistics::spread_changed(const std::string& text) {
  controls_.spread_text = text;
  if (!util::is_numeric(text)) return;
  const double value = util::leading_number(text);
  if (value < 0) return;
  crossplot_state().spread = static_cast<float>(value);
  update_plot();
}

void LineStatistics::hide_masked_clicked(bool ticked) {
  crossplot_state().hide_masked = ticked ? 1 : 0;
  update_plot();
}

void LineStatistics::mask_button(int32_t n) {
  CrossplotState& c = crossplot_state();
  view::ViewState& d = view::view_state();
  double value = 0;
  if (n == 0 || n == 1) {
    const std::string text(
        kestrine::base::trim_blanks(n == 0 ? controls_.mask_depth_text : controls_.mask_sd_text));
    if (text.empty()) return;
    if (!util::is_numeric(text) || util::leading_number(text) <= 0) {
      kestrine::prompt::message_box("The specified value is not valid");
      return;
    }
    value = util::leading_number(text);
  }
  // Only the display's readings change; nothing is written to the database.
  for (int32_t k = 1; k <= c.point_count; ++k) {
    const int32_t i = c.reading_index[static_cast<size_t>(k)];
    db::ReadingValues& r = d.display_readings[static_cast<size_t>(i)];
    if (n == 0) {
      if (level_depth(cell_of(i)[1]) > value) r.DataMask = 1;
    } else if (n == 1) {
      if (r.SD > value) r.DataMask = 1;
    } else {
      r.DataMask = 0;
    }
  }
  update_plot();
}

void LineStatistics::mouse_moved(int32_t in_view, double xp, double yp) {
  const CrossplotState& c = crossplot_state();
  if (c.left_quantity < 0 || c.right_quantity < 0) return;
  auto& panels = controls_.readout;
  if (in_view != 0 || c.point_count == 0 || !(c.axis_ratio > 0)) {
    panels = {"", "", ""};
    return;
  }
  const bool log_vp = util::program_preferences().DisplayLogRes == 1;
  const double left = c.left_quantity == kQuantityVp && log_vp ? std::exp(yp) : yp;
  double right = shares_left_axis(c) ? left_on_right_axis(c, yp) : yp / c.axis_ratio;
  if (c.right_quantity == kQuantityVp && log_vp) right = std::exp(right);
  panels = {util::format_pattern(xp, "0.000"), util::format_pattern(left, "0.000"),
            util::format_pattern(right, "0.000")};
}

void LineStatistics::point_selected(int32_t data_point) {
  const CrossplotState& c = crossplot_state();
  view::ViewState& d = view::view_state();
  if (c.point_count == 0 || c.left_quantity < 0 || c.right_quantity < 0) return;
  if (data_point < 1 || data_point > c.point_count) return;
  const auto [plot_index, level_index] = cell_of(c.reading_index[static_cast<size_t>(data_point)]);
  if (plot_index == d.current_plot_point && level_index == d.current_level) return;
  d.current_plot_point = plot_index;
  d.current_level = level_index;
  processing::processing_state().site_map.site_map_drawn = 0;
  d.decay_graph_valid = false;
  redraw_.refresh_database_display(false);
}

}  // namespace orvex::display
