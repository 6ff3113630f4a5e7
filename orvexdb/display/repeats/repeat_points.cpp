#include "display/repeats/repeat_points.h"

#include "db/readings/current_reading_dataset.h"
#include "db/readings/survey_types.h"
#include "display/repeats/repeat_cell.h"
#include "display/repeats/repeat_details.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/node/node_display_state.h"
#include "display/editor/reading_edit_rows.h"
#include "util/numbers/number_format.h"
#include "util/runtime/program_preferences.h"
#include "util/series_colours.h"

#include "dao/dao.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "text/text_basics.h"
#include "view/view_state.h"

#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace orvex::display {

namespace {

using util::format_pattern;

constexpr int32_t kRed = 255;
constexpr int32_t kBlue = 255 * 65536;
constexpr int32_t kBlack = 0;
constexpr double kNull = -9999;
// Electrode coordinates at or below this are unset.
constexpr double kUnsetCoordinate = -1e30;
// Share of the value range added above and below the points of the small graphs.
constexpr float kValuePadding = 0.1f;

// Runs the steps of one pass; the first failure of the pass is reported, the pass goes on.
class PassSteps {
 public:
  explicit PassSteps(const char* lead) : lead_(lead) {}
  void run(const std::function<void()>& step) {
    try {
      step();
    } catch (const std::exception& error) {
      if (!reported_) kestrine::errors::show_error(lead_, error);
      reported_ = true;
    }
  }

 private:
  const char* lead_;
  bool reported_ = false;
};

void clear(GraphApi* g) {
  if (g) g->ClearAll();
}

struct Extent {
  float min = 1e32f, max = -1e32f;
  void add(double v) {
    const float f = static_cast<float>(v);
    if (f < min) min = f;
    if (f > max) max = f;
  }
};

// The y axis of a small graph: flat values get +-flat, none a default range, otherwise
// a tenth of the spread above and below.
void value_axis(GraphApi& g, Extent e, float flat, float default_max) {
  if (e.min > e.max) {
    // No value: a range of its own rather than the inverted starting values.
    e.min = 0;
    e.max = default_max;
  } else if (!(e.max > e.min)) {
    e.min -= flat;
    e.max += flat;
  } else {
    const float pad = (e.max - e.min) * kValuePadding;
    e.min -= pad;
    e.max += pad;
  }
  g.set_axis(GraphAxis::YMin, e.min);
  g.set_axis(GraphAxis::YMax, e.max);
}

struct ValueGraph {
  GraphTable data;
  GraphCodes markers, colours;
  Extent extent;
};

void draw_value_graph(GraphApi* g, ValueGraph& v, int32_t n, float flat, float default_max,
                      std::pair<double, double> colour_range) {
  if (!g) return;
  g->RegisterData(v.data);
  g->RegisterMarker(v.markers);
  g->RegisterMarkerColour(v.colours);
  g->set_axis(GraphAxis::XMin, 0.5);
  g->set_axis(GraphAxis::XMax, n + 0.5);
  g->SetSeriesOptions(1, 1, -1, "", 0, 1);
  g->set_enabled(true);
  value_axis(*g, v.extent, flat, default_max);
  if (colour_range.first < colour_range.second) {
    g->DrawLine(0, colour_range.first, n + 1, colour_range.first, kBlue, 1);
    g->DrawLine(0, colour_range.second, n + 1, colour_range.second, kRed, 1);
  }
  g->DisplayChart();
}

struct Plan {
  GraphTable data;
  GraphCodes markers, colours;
  int32_t count = 0;
  double x_min = 1e32, x_max = -1e32, y_min = 1e32, y_max = -1e32;
  void widen(double x, double y) {
    if (x > kUnsetCoordinate) {
      if (x < x_min) x_min = x;
      if (x > x_max) x_max = x;
    }
    if (y > kUnsetCoordinate) {
      if (y < y_min) y_min = y;
      if (y > y_max) y_max = y;
    }
  }
};

void add_to_plan(Plan& p, const db::ReadingValues& r, bool map) {
  p.count += 1;
  const int32_t m = p.count;
  std::array<double, 8> xy =
      map ? std::array<double, 8>{r.MapC1X, r.MapC1Y, r.MapC2X, r.MapC2Y,
                                  r.MapP1X, r.MapP1Y, r.MapP2X, r.MapP2Y}
          : std::array<double, 8>{r.C1X, r.C1Y, r.C2X, r.C2Y, r.P1X, r.P1Y, r.P2X, r.P2Y};
  if (r.SurveyType == db::SurveyType::PoleDipole || r.SurveyType == db::SurveyType::PolePole)
    xy[2] = xy[0], xy[3] = xy[1];
  if (r.SurveyType == db::SurveyType::PolePole || r.SurveyType == db::SurveyType::DipolePole)
    xy[6] = xy[4], xy[7] = xy[5];
  for (int32_t e = 0; e < 4; ++e) {
    p.data.at(2 * e, m) = xy[static_cast<size_t>(2 * e)];
    p.data.at(2 * e + 1, m) = xy[static_cast<size_t>(2 * e + 1)];
    p.widen(xy[static_cast<size_t>(2 * e)], xy[static_cast<size_t>(2 * e + 1)]);
    p.markers.at(e + 1, m) = 2;
    p.colours.at(e + 1, m) = e < 2 ? kRed : kBlue;
  }
}

void draw_plan(GraphApi* g, Plan& p) {
  if (!g || p.count < 1 || p.x_min > p.x_max || p.y_min > p.y_max) return;
  const float ratio = static_cast<float>(g->width_twips()) / static_cast<float>(g->height_twips());
  if (p.x_min == p.x_max) {
    const float h = static_cast<float>((p.y_max - p.y_min) * ratio / 2);
    p.x_min -= h, p.x_max += h;
  } else if (p.y_min == p.y_max) {
    const float h = static_cast<float>((p.x_max - p.x_min) / ratio / 2);
    p.y_min -= h, p.y_max += h;
  } else {
    const float r = static_cast<float>((p.x_max - p.x_min) / (p.y_max - p.y_min));
    if (r < ratio) {
      const float h = static_cast<float>((p.x_max - p.x_min) / ratio / 2);
      p.x_min -= h, p.x_max += h;
    } else {
      const float h = static_cast<float>((p.y_max - p.y_min) * ratio / 2);
      p.y_min -= h, p.y_max += h;
    }
  }
  const float margin = static_cast<float>((p.x_max - p.x_min) / 20);
  g->RegisterData(p.data);
  g->RegisterMarker(p.markers);
  g->RegisterMarkerColour(p.colours);
  g->set_axis(GraphAxis::XMin, p.x_min - margin * ratio);
  g->set_axis(GraphAxis::XMax, p.x_max + margin * ratio);
  g->set_axis(GraphAxis::YMin, p.y_min - margin);
  g->set_axis(GraphAxis::YMax, p.y_max + margin);
  g->DisplayChart();
  g->set_enabled(true);
}

constexpr std::array<int32_t, 11> kWidthFactors = {4, 5, 9, 9, 11, 9, 9, 9, 9, 7, 9};

std::string sense_text(int32_t sense) {
  if (sense > 0) return "C<P";
  if (sense < 0) return "C>P";
  return "overlap";
}

// Four decimals, as long as they keep three significant digits; a smaller factor in the
// exponent form, so that a factor that is not 0 never shows as "0.0000".
std::string geometric_factor_text(double value) {
  if (value == 0 || std::fabs(value) >= 0.01) return format_pattern(value, "0.0000");
  return format_pattern(value, "0.00E+00");
}

std::string not_negative(double value, const char* pattern) {
  return value < 0 ? "NA" : format_pattern(value, pattern);
}

void fill_grid(RepeatGrid& grid, int32_t first, int32_t n) {
  const view::ViewState& s = view::view_state();
  const int32_t array_type = s.display_survey_type;
  const bool magnitude = array_type == db::SurveyType::Csem;
  grid.rows = n + 1;
  grid.columns = 11;
  grid.cells.assign(static_cast<size_t>(n + 1), std::vector<GridCell>(11));
  const float unit = static_cast<float>(grid.width_twips - 10) / 94.0f;
  grid.column_widths.assign(11, 0);
  const std::array<std::string, 11> captions = {
      "",
      "Dir",
      "Res",
      s.loaded_data_type == db::DataType::FrequencyDomain ? "Phz" : "Mx",
      magnitude ? "Magnitude" : "Vp",
      "TxI",
      "kFact",
      "CRx",
      "SD",
      "NCyc",
      array_type == db::SurveyType::Rip || array_type == db::SurveyType::Csem ? "Comp" : "Gain"};
  for (size_t c = 0; c < 11; ++c) {
    grid.column_widths[c] =
        static_cast<int32_t>(std::nearbyint(static_cast<float>(kWidthFactors[c]) * unit));
    grid.cells[0][c].text = captions[c];
  }
  grid.fore_colour = kBlack;
  for (int32_t k = 1; k <= n; ++k) {
    const db::ReadingValues& r = s.display_readings.at(static_cast<size_t>(first + k - 1));
    std::vector<GridCell>& row = grid.cells[static_cast<size_t>(k)];
    row[0] = {format_pattern(k, "0"), util::series_colour(k)};
    row[1].text = sense_text(r.ReadingSense);
    row[2] = {format_pattern(r.ApparentResistivity, "0.0"),
              r.UseReading != 0 && r.UseRes != 0 ? kBlack : kRed};
    const bool window_values = magnitude && r.ReadingData.windows() >= 1;
    const double mx = magnitude ? (window_values ? r.ReadingData.at(3, 1) : kNull) : r.Mx;
    row[3] = {format_pattern(mx, "0.0"), r.UseReading != 0 && r.UseIP != 0 ? kBlack : kRed};
    row[4].text = magnitude
                      ? format_pattern(window_values ? r.ReadingData.at(4, 1) : kNull, "0.0000")
                      : format_pattern(r.PrimaryVoltage, "0.0");
    row[5].text = format_pattern(r.TransmitterCurrent, "0.0");
    row[6].text = geometric_factor_text(r.GeometricFactor);
    row[7].text = not_negative(r.ContactResistance, "0.0");
    row[8].text = not_negative(r.SD, "0.0000");
    row[9].text = format_pattern(r.RepeatCount, "0");
    row[10].text = array_type == db::SurveyType::Rip || array_type == db::SurveyType::Csem
                       ? std::string(kestrine::text::trim_blanks(r.Component))
                       : format_pattern(r.Gain, "0.000");
  }
}

}  // namespace

void display_repeat_points() {
  view::ViewState& s = view::view_state();
  RepeatEditorState& e = repeat_editor_state();
  int32_t first = 0, last = 0;
  if (!current_cell_range(first, last)) return;
  PassSteps steps("An error occurred while displaying the repeat points: ");
  steps.run([&] {
    clear(e.Grapher_res);
    clear(e.Grapher_mx);
    clear(e.Grapher_electrodes);
  });
  const int32_t n = last - first + 1;
  s.repeat_count = n;
  if (n < 1 || s.loaded_survey_type == db::SurveyType::Tem) return;
  DisplayUpdating updating;

  ValueGraph res, mx;
  Plan plan;
  for (ValueGraph* v : {&res, &mx}) {
    v->data.resize(2, n + 1);
    v->data.at(0, 0) = 1;
    v->markers.resize(1, n);
    v->colours.resize(1, n);
  }
  plan.data.resize(8, n + 1);
  for (int32_t c = 0; c < 8; c += 2) plan.data.at(c, 0) = 1;
  plan.markers.resize(4, n);
  plan.colours.resize(4, n);
  const bool map = s.display_coordinates == 1;

  steps.run([&] {
    for (int32_t k = 1; k <= n; ++k) {
      const db::ReadingValues& r = s.display_readings.at(static_cast<size_t>(first + k - 1));
      const int32_t colour = util::series_colour(k);
      res.data.at(0, k) = k;
      res.data.at(1, k) = r.ApparentResistivity;
      res.markers.at(1, k) = r.UseRes != 0 ? 2 : 3;
      res.colours.at(1, k) = colour;
      if (r.ApparentResistivity > kNull) res.extent.add(r.ApparentResistivity);
      mx.data.at(0, k) = k;
      mx.data.at(1, k) = r.Mx;
      mx.markers.at(1, k) = r.UseIP != 0 ? 2 : 3;
      mx.colours.at(1, k) = colour;
      if (r.Mx > kNull) mx.extent.add(r.Mx);
      if (r.ApparentResistivity > kNull && r.UseRes != 0) add_to_plan(plan, r, map);
    }
  });
  steps.run([&] { draw_plan(e.Grapher_electrodes, plan); });
  const auto& ranges = util::program_preferences().colour_ranges;
  steps.run([&] { draw_value_graph(e.Grapher_res, res, n, 100, 100, ranges[1]); });
  steps.run([&] { draw_value_graph(e.Grapher_mx, mx, n, 1, 10, ranges[5]); });
  steps.run([&] {
    for (int32_t k = 1; k <= n; ++k) {
      const db::ReadingValues& r = s.display_readings.at(static_cast<size_t>(first + k - 1));
      if (e.Grapher_res && r.ApparentResistivityError > 0)
        e.Grapher_res->DrawLine(k, r.ApparentResistivity + r.ApparentResistivityError, k,
                                r.ApparentResistivity - r.ApparentResistivityError, kBlack, 1);
      if (e.Grapher_mx && r.MxError > 0)
        e.Grapher_mx->DrawLine(k, r.Mx + r.MxError, k, r.Mx - r.MxError, kBlack, 1);
    }
  });
  steps.run([&] {
    fill_grid(e.Grid_station_values, first, n);
    if (e.repeat_grid_filled) e.repeat_grid_filled();
  });
}

void display_repeat_data_list() {
  view::ViewState& s = view::view_state();
  RepeatEditorState& e = repeat_editor_state();
  int32_t status = -1;
  initialise_repeat_data_list(status);
  if (status < 0) return;
  DisplayUpdating updating;
  PassSteps steps("An error occurred while setting up the repeat list: ");
  steps.run([&] {
    // The scroll bar holds 16-bit values.
    if (s.repeat_count - 1 > 32767) throw std::out_of_range("Invalid property value");
    e.VScroll_repeat.max = s.repeat_count - 1;
    e.VScroll_repeat.value = 0;
    display_controls().repeat.VScroll_repeat = 0;
  });
  s.current_repeat = 0;
  int32_t repeat = 1;
  display_repeat_details(repeat);
}

void VScroll_repeat_Change(int32_t value) {
  DisplayState& s = display_state();
  RepeatEditorState& e = repeat_editor_state();
  if (s.display_updating) return;
  e.VScroll_repeat.value = value;
  display_controls().repeat.VScroll_repeat = value;
  e.VScroll_repeat.enabled = false;
  {
    DisplayUpdating updating;
    int32_t repeat = value + 1;
    display_repeat_details(repeat);
  }
  e.VScroll_repeat.enabled = true;
}

void HScroll_repeat_Change(int32_t value) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  RepeatEditorState& e = repeat_editor_state();
  if (s.display_updating) return;
  e.HScroll_repeat.value = value;
  DisplayUpdating updating;
  kestrine::debuglog::ignore_failure("columns past the repeats keep what they showed", [&] {
    for (int32_t i = 0; i < 6; ++i) {
      const int32_t a = value + i + 1;
      if (a > v.repeat_count) break;
      const db::ReadingValues& r =
          v.display_readings.at(static_cast<size_t>(v.repeat_list.at(static_cast<size_t>(a))[1]));
      StripColumn& c = e.strip[static_cast<size_t>(i)];
      c.caption = format_pattern(a, "0");
      c.data = r.UseReading != 0 ? 1 : 0;
      c.colour = util::series_colour(a);
      c.ip = r.UseIP != 0 ? 1 : 0;
      c.res = r.UseRes != 0 ? 1 : 0;
      c.mask = r.DataMask == 0 ? 1 : r.DataMask == 1 ? 0 : 2;
    }
  });
}

void Text_repeat_error_Change(int32_t index, const std::string& text) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  if (s.display_updating || index < 0 || index > 1) return;
  const std::string trimmed(kestrine::text::trim_blanks(text));
  if (trimmed.empty()) return;
  const auto number = kestrine::dao::parse_number(trimmed);
  if (!number || !std::isfinite(*number)) return;
  const float x = static_cast<float>(*number);
  if (!std::isfinite(x)) return;
  db::CurrentReadingDataset& copy = db::current_reading_dataset();
  if (!copy.is_open || v.current_repeat < 1 ||
      v.current_repeat >= static_cast<int32_t>(v.repeat_list.size()))
    return;
  const auto& row = v.repeat_list[static_cast<size_t>(v.current_repeat)];
  const char* field = index == 0 ? "ApparentResistivityError" : "MxError";
  try {
    kestrine::dao::Recordset& rs = copy.recordset;
    rs.FindFirst("ReadingID = ?", {kestrine::dao::Value(row[2])});
    if (rs.NoMatch()) return;
    rs.Edit();
    rs.Fields(field) = kestrine::dao::Value(x);
    rs.Update();
    copy.is_edited = true;
    stamp_current_node_revised();
    db::ReadingValues& r = v.display_readings.at(static_cast<size_t>(row[1]));
    (index == 0 ? r.ApparentResistivityError : r.MxError) = static_cast<double>(x);
  } catch (const std::exception&) {
    // The handler reports nothing of its own.
    return;
  }
  display_repeat_averages();
  display_repeat_points();
}

}  // namespace orvex::display
