#include "display/repeats/repeat_details.h"

#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "display/node/node_display_state.h"
#include "display/readings/display_load.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/updating_scope.h"
#include "processing/decay/decay_method_names.h"
#include "processing/processing_state.h"
#include "util/dates/date_text.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "text/text_basics.h"

#include <array>
#include <cmath>

namespace orvex::display {

namespace {

using util::format_pattern;

// First and last reading of the current cell, or nothing when it is not a valid,
// non-empty cell.
bool current_cell(int32_t& first, int32_t& last) {
  const view::ViewState& s = view::view_state();
  if (s.current_plot_point < 1 || s.current_plot_point > s.plot_point_count ||
      s.current_level < 1 || s.current_level > s.level_count)
    return false;
  first = s.cell_reading_range(s.current_level, s.current_plot_point, 1);
  last = s.cell_reading_range(s.current_level, s.current_plot_point, 2);
  return first >= 1;
}

}  // namespace

std::string repeat_cell_caption() {
  const view::ViewState& s = view::view_state();
  const std::string point = format_pattern(
      s.display_plot_points[static_cast<size_t>(s.current_plot_point)], util::kStoredPosition);
  const std::string repeats = " Num repeats: " + format_pattern(s.repeat_count, "0");
  if (s.loaded_survey_type == db::SurveyType::Tem)
    return " Tx Line : " + kestrine::text::trim(s.selected_tx_lines[0]) +
           " Rx Line : " + kestrine::text::trim(s.selected_rx_lines[0]) + " Station : " + point +
           repeats;
  return " Line : " + kestrine::text::trim(s.selected_rx_lines[0]) + " Plot Point : " + point +
         " N : " + format_pattern(s.display_levels[static_cast<size_t>(s.current_level)], "0.0") +
         repeats;
}

namespace {

std::string data_file_name(int32_t file_id) {
  auto rs = db::survey_database().database.OpenRecordset(
      "SELECT SurveyFile FROM [Survey Data Files] WHERE ID = ?",
      kestrine::dao::RecordsetType::Snapshot, {kestrine::dao::Value(file_id)});
  if (rs.IsEOF()) return "";
  const kestrine::dao::Value name = rs.Fields("SurveyFile").value();
  return name.is_null() ? "" : kestrine::text::trim(name.as_text());
}

// One column of electrode boxes per coordinate in map mode, one wide column otherwise.
void lay_out_electrodes(RepeatControls& c, int32_t mode) {
  const int32_t w = c.Frame_repeats_left_width - 1875 - 840;
  const int32_t left = c.electrode_column_left[0];
  if (mode == 1) {
    const int32_t narrow = w / 4, wide = narrow * 3 / 2;
    c.electrode_column_width = {narrow, wide, wide};
    c.electrode_column_left[1] = left + narrow + 5;
    c.electrode_column_left[2] = c.electrode_column_left[1] + wide + 5;
    c.electrode_column_visible = {true, true, true};
  } else {
    c.electrode_column_width[0] = w;
    c.electrode_column_left[1] = c.electrode_column_left[2] = left;
    c.electrode_column_visible = {true, false, false};
  }
}

void show_electrodes(RepeatControls& c, const db::ReadingValues& r, int32_t mode) {
  const std::array<double, 4> local = {r.C1, r.C2, r.P1, r.P2};
  const std::array<double, 4> map_x = {r.MapC1X, r.MapC2X, r.MapP1X, r.MapP2X};
  const std::array<double, 4> map_y = {r.MapC1Y, r.MapC2Y, r.MapP1Y, r.MapP2Y};
  for (size_t e = 0; e < 4; ++e) {
    c.electrode_text[e][0] = format_pattern(local[e], util::kStoredPosition);
    if (mode == 1) {
      c.electrode_text[e][1] = format_pattern(map_x[e], util::kStoredPosition);
      c.electrode_text[e][2] = format_pattern(map_y[e], util::kStoredPosition);
    }
  }
  c.Text_repeat_Tx_dipole = format_pattern(std::abs(r.C2 - r.C1), util::kStoredPosition);
  c.Text_repeat_Rx_dipole = format_pattern(std::abs(r.P2 - r.P1), util::kStoredPosition);
}

void show_values(RepeatControls& c, const db::ReadingValues& r) {
  c.Text_Tx_RC2Y = r.Component;
  c.Text_repeat_TxI = format_pattern(r.TransmitterCurrent, "0.0");
  c.Text_repeat_Vp = format_pattern(r.PrimaryVoltage, "0.0000");
  c.Text_repeat_SP = format_pattern(r.SelfPotential, "0.00");
  c.Text_repeat_NCyc = format_pattern(r.RepeatCount, "0");
  c.Text_repeat_SD = format_pattern(r.SD, "0.0000");
  c.Text_repeat_AppRes = resistivity_and_factor_text(r.ApparentResistivity, r.GeometricFactor);
  c.Text_repeat_error[0] = format_pattern(r.ApparentResistivityError, "0.0000");
  c.Text_repeat_AppRes_model = format_pattern(r.ApparentResistivityModel, "0.00");
  c.Text_repeat_AppRes_zscore = format_pattern(r.ResistivityResidual, "0.00") + "  /  " +
                                format_pattern(r.ResistivityMisfit, "0.00");
  c.Text_repeat_Mx = format_pattern(r.Mx, "0.00");
  c.Text_repeat_error[1] = format_pattern(r.MxError, "0.0000");
  c.Text_repeat_Mx_model = format_pattern(r.MxModel, "0.00");
  c.Text_repeat_Mx_zscore =
      format_pattern(r.MxResidual, "0.00") + "  /  " + format_pattern(r.MxMisfit, "0.00");
}

// A mean kept as the box shows it: single precision unless told otherwise.
template <typename T>
struct Mean {
  T sum = 0;
  int32_t count = 0;
  void add(double v) {
    sum += static_cast<T>(v);
    ++count;
  }
  void show(std::string& box, const char* pattern) const {
    if (count > 0) box = format_pattern(static_cast<double>(sum / static_cast<T>(count)), pattern);
  }
};

}  // namespace

std::string resistivity_and_factor_text(double resistivity, double stored_factor) {
  std::string text = format_pattern(resistivity, "0.00");
  if (stored_factor > -9990 && stored_factor != 0 && std::isfinite(stored_factor))
    text += " / " + format_pattern(1 / std::fabs(stored_factor), "0.0000E+00");
  return text;
}

const char* detrend_method_name(int32_t method) {
  const auto& names = processing::kDetrendMethodNames;
  return method < 0 || method >= static_cast<int32_t>(names.size())
             ? "NA"
             : names[static_cast<size_t>(method)].data();
}

const char* telluric_method_name(int32_t method) {
  if (method < 0) return "NA";
  const auto& names = processing::kTelluricMethodNames;
  return method < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(method)].data()
                                                     : "";
}

void initialise_repeat_data_list(int32_t& status) {
  status = -1;
  view::ViewState& s = view::view_state();
  try {
    int32_t first = 0, last = 0;
    if (!current_cell(first, last)) return;
    read_cell_decays(first, last);
    s.repeat_count = last - first + 1;
    // The list only grows; rows beyond repeat_count keep what they held.
    if (static_cast<int32_t>(s.repeat_list.size()) <= s.repeat_count)
      s.repeat_list.assign(static_cast<size_t>(s.repeat_count) + 1, {0, 0, 0, 0});
    for (int32_t k = 1; k <= s.repeat_count; ++k) {
      const int32_t reading = first + k - 1;
      s.repeat_list[static_cast<size_t>(k)][1] = reading;
      s.repeat_list[static_cast<size_t>(k)][2] =
          s.display_readings.at(static_cast<size_t>(reading)).ReadingID;
    }
    status = 0;
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while setting up the repeat list: ", error);
  }
}

void display_repeat_details(int32_t& repeat) {
  view::ViewState& s = view::view_state();
  NodeDisplayState& n = node_display_state();
  RepeatControls& c = n.controls.repeat;
  if (repeat <= 0) repeat = 1;
  if (repeat > s.repeat_count) repeat = s.repeat_count;
  if (s.repeat_count <= 0 || !db::survey_database().open) return;
  kestrine::debuglog::ignore_failure("boxes not reached keep their texts", [&] {
    c.Label_graph = repeat_cell_caption();
    const size_t reading = static_cast<size_t>(s.repeat_list.at(static_cast<size_t>(repeat))[1]);
    const db::ReadingValues& r = s.display_readings.at(reading);
    UpdatingScope updating;
    c.Text_repeat_file = data_file_name(r.SurveyFileID);
    c.Label_time_window = "Time windows: " + r.TimeWindowsName;
    c.Label_reading_id = "Reading ID: " + format_pattern(r.ReadingID, "0");
    c.Check_repeat_use = {r.UseReading != 0, r.UseRes != 0, r.UseIP != 0};
    if (r.ReadingDateTime > 0) {
      c.Text_repeat_date = util::day_month_year_text(r.ReadingDateTime);
      c.Text_repeat_time = util::hours_minutes_seconds_text(r.ReadingDateTime);
    } else {
      c.Text_repeat_date = c.Text_repeat_time = "*";
    }
    c.Text_repeat_detrend = detrend_method_name(r.DetrendMethod);
    c.Text_repeat_telluric = telluric_method_name(r.TelluricMethod);
    c.Text_repeat_TxLine = {kestrine::text::trim(r.TxLine), kestrine::text::trim(r.Tx2Line)};
    c.Text_repeat_RxLine = {kestrine::text::trim(r.RxLine), kestrine::text::trim(r.Rx2Line)};
    const int32_t mode = processing::processing_state().site_map.data.coordinate_mode;
    if (mode != n.repeat_layout_mode) {
      lay_out_electrodes(c, mode);
      n.repeat_layout_mode = mode;
    }
    show_electrodes(c, r, mode);
    show_values(c, r);
    c.clear_edits_enabled = r.DecayEdited != 0;
    s.current_repeat = repeat;
  });
  if (auto& shown = repeat_editor_state().repeat_controls_shown) shown();
}

void display_repeat_averages() {
  view::ViewState& s = view::view_state();
  RepeatControls& c = display_controls().repeat;
  // The boxes never keep another cell's (or node's) means: they show "*" until this
  // cell's are in, also when there is no cell to average.
  c.Text_AppRes = c.Text_Mx = c.Text_SD = c.Text_AppResError = c.Text_MxError = "*";
  const auto shown = [] {
    if (auto& controls_shown = repeat_editor_state().repeat_controls_shown) controls_shown();
  };
  int32_t first = 0, last = 0;
  if (!current_cell(first, last) || s.loaded_survey_type == db::SurveyType::Tem) {
    shown();
    return;
  }
  s.repeat_count = last - first + 1;
  UpdatingScope updating;
  Mean<float> res, mx, sd, contact;
  Mean<double> vp;
  try {
    for (int32_t i = first; i <= last; ++i) {
      const db::ReadingValues& r = s.display_readings.at(static_cast<size_t>(i));
      if (r.UseReading == 0) continue;
      if (r.PrimaryVoltage > -9990) vp.add(r.PrimaryVoltage);
      if (r.ApparentResistivity > -9990 && r.UseRes != 0) res.add(r.ApparentResistivity);
      if (r.Mx > -9990 && r.UseIP != 0) mx.add(r.Mx);
      if (r.SD > 0 && r.UseIP != 0) sd.add(r.SD);
      if (r.ContactResistance > 0 && r.UseRes != 0) contact.add(r.ContactResistance);
    }
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error occurred while displaying the repeat averages: ", error);
  }
  res.show(c.Text_AppRes, "0.00");
  contact.show(c.Text_AppResError, "0.0000");
  mx.show(c.Text_Mx, "0.00");
  sd.show(c.Text_MxError, "0.0000");
  vp.show(c.Text_SD, "0.0000");
  shown();
}

void show_decay_edit_buttons(int32_t reading) {
  NodeDisplayState& n = node_display_state();
  DisplayControls& c = n.controls;
  const bool pending = n.pending_decay_edits > 0;
  for (size_t b = 0; b < 4; ++b) c.decay_edit_buttons_visible[b] = pending;
  if (!pending) return;
  const auto index = static_cast<size_t>(reading);
  const bool own = index < n.decay_edit_pending.size() && n.decay_edit_pending[index];
  c.repeat.decay_save_enabled[0] = c.repeat.decay_save_enabled[1] = own;
}

}  // namespace orvex::display
