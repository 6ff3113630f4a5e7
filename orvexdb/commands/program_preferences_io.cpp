#include "commands/program_preferences_io.h"

#include "base/numbers.h"
#include "base/text.h"
#include "commands/main_window_services.h"
#include "db/survey_database.h"
#include "debuglog/debug_log.h"
#include "debuglog/ignore_failure.h"
#include "import/import_state.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "util/numbers/print_numbers.h"
#include "util/runtime/program_preferences.h"

#include <cmath>
#include <functional>
#include <optional>

namespace orvex::commands {

namespace {

using util::ProgramPreferences;
using IntField = int32_t ProgramPreferences::*;
using FloatField = float ProgramPreferences::*;

std::optional<double> number(std::string_view part) { return util::read_plain_number(part); }

int32_t rounded(double v) { return kestrine::base::round_half_even_to_int32(v); }

// Splits at the first ";"; nothing when there is none.
std::optional<std::pair<std::string_view, std::string_view>> split_pair(std::string_view v) {
  const auto at = v.find(';');
  if (at == std::string_view::npos) return std::nullopt;
  return std::pair{v.substr(0, at), v.substr(at + 1)};
}

std::string f_text(int32_t v) { return std::to_string(v); }
std::string s_text(int32_t v) { return util::plain_number_text(static_cast<double>(v)); }
std::string s_text(float v) { return util::plain_number_text(v); }
std::string s_text(double v) { return util::plain_number_text(v); }

// The marker belongs to the decay graph, not to the preferences; it is reset with them.
void reset_merge_marker(ProgramPreferences&) { import::import_state().tem_merge_marker = {}; }

struct PreferenceRow {
  std::string name;
  // Sets the default before the stores are read; empty for a kept preference.
  std::function<void(ProgramPreferences&)> set_default;
  // Interprets a present, non-empty value.
  std::function<void(ProgramPreferences&, std::string_view value, bool from_database)> apply;
  // The stored text; `table` picks the table's form where the two differ.
  std::function<std::string(const ProgramPreferences&, bool table)> text;
  bool read_from_settings = true;
};

// Flags and integers: rounded, a negative value 0, a flag above 1 becomes 1.
PreferenceRow whole(std::string name, IntField field, int32_t fallback, bool flag, bool f_form,
                    bool f_form_in_table = false) {
  PreferenceRow row;
  row.name = std::move(name);
  row.set_default = [=](ProgramPreferences& p) { p.*field = fallback; };
  row.apply = [=](ProgramPreferences& p, std::string_view v, bool) {
    if (auto n = number(v)) {
      int32_t i = rounded(*n);
      if (i < 0) i = 0;
      if (flag && i > 1) i = 1;
      p.*field = i;
    }
  };
  row.text = [=](const ProgramPreferences& p, bool table) {
    return f_form || (table && f_form_in_table) ? f_text(p.*field) : s_text(p.*field);
  };
  return row;
}

PreferenceRow flag_cutoff(std::string name, IntField flag, FloatField cutoff, int32_t flag_default,
                          float cutoff_default) {
  PreferenceRow row;
  row.name = std::move(name);
  row.set_default = [=](ProgramPreferences& p) {
    p.*flag = flag_default;
    p.*cutoff = cutoff_default;
  };
  row.apply = [=](ProgramPreferences& p, std::string_view v, bool) {
    auto parts = split_pair(v);
    if (!parts) return;
    auto a = number(parts->first), b = number(parts->second);
    if (a && b) {
      p.*flag = rounded(*a);
      p.*cutoff = static_cast<float>(*b);
    }
  };
  row.text = [=](const ProgramPreferences& p, bool) {
    return s_text(p.*flag) + ";" + s_text(p.*cutoff);
  };
  return row;
}

// A (minimum, maximum) pair of singles, or with the fields of `both` set only when
// both parts are numbers (errors, channels).
PreferenceRow single_pair(std::string name, FloatField lo, FloatField hi,
                          std::optional<std::pair<float, float>> fallback, bool ordered) {
  PreferenceRow row;
  row.name = std::move(name);
  if (fallback)
    row.set_default = [=](ProgramPreferences& p) {
      p.*lo = fallback->first;
      p.*hi = fallback->second;
    };
  row.apply = [=](ProgramPreferences& p, std::string_view v, bool) {
    auto parts = split_pair(v);
    if (!parts) return;
    auto a = number(parts->first), b = number(parts->second);
    if (a && b && (!ordered || *a < *b)) {
      p.*lo = static_cast<float>(*a);
      p.*hi = static_cast<float>(*b);
    }
  };
  row.text = [=](const ProgramPreferences& p, bool) { return s_text(p.*lo) + ";" + s_text(p.*hi); };
  return row;
}

PreferenceRow colour_range(std::string name, size_t index) {
  PreferenceRow row;
  row.name = std::move(name);
  row.apply = [=](ProgramPreferences& p, std::string_view v, bool) {
    auto parts = split_pair(v);
    if (!parts) return;
    auto a = number(parts->first), b = number(parts->second);
    if (a && b && *a < *b) p.colour_ranges[index] = {*a, *b};
  };
  row.text = [=](const ProgramPreferences& p, bool) {
    return s_text(p.colour_ranges[index].first) + ";" + s_text(p.colour_ranges[index].second);
  };
  return row;
}

std::vector<PreferenceRow> build_rows() {
  using P = ProgramPreferences;
  std::vector<PreferenceRow> rows;
  rows.push_back(whole("PlotSkipped", &P::show_skipped_readings, 0, true, true));
  rows.push_back(whole("ResponseAuto", &P::auto_scale_repeat_graph, 0, true, true));
  rows.push_back(whole("DisplayRaw", &P::display_raw_decay, 0, true, false));
  rows.push_back(whole("DisplayMarkers", &P::display_decay_markers, 0, true, false));
  rows.push_back(flag_cutoff("PlotXType", &P::em_graph_log_x, &P::em_graph_log_x_cutoff, 1, 0.1f));
  rows.push_back(flag_cutoff("PlotYType", &P::em_graph_log_y, &P::em_graph_log_y_cutoff, 1, 0.1f));
  rows.push_back(
      flag_cutoff("PlotIPXType", &P::ip_graph_log_x, &P::ip_graph_log_x_cutoff, 0, 0.1f));
  rows.push_back(
      flag_cutoff("PlotIPYType", &P::ip_graph_log_y, &P::ip_graph_log_y_cutoff, 0, 0.1f));
  rows.push_back(single_pair("PlotXRange", &P::ip_graph_min_time, &P::ip_graph_max_time,
                             std::pair{0.0f, 2000.0f}, true));
  rows.push_back(single_pair("PlotYRange", &P::ip_graph_min_value, &P::ip_graph_max_value,
                             std::pair{0.0f, 200.0f}, true));
  rows.push_back(single_pair("EMPlotXRange", &P::em_graph_min_time, &P::em_graph_max_time,
                             std::pair{0.0f, 2000.0f}, true));
  rows.push_back(single_pair("EMPlotYRange", &P::em_graph_min_value, &P::em_graph_max_value,
                             std::pair{0.0f, 200.0f}, true));
  rows.push_back(colour_range("MxRange", 5));
  rows.push_back(colour_range("ResRange", 1));
  rows.push_back(
      single_pair("MxTimes", &P::mx_start_time, &P::mx_end_time, std::pair{590.0f, 1450.0f}, true));
  {
    PreferenceRow row;
    row.name = "ResErrorMethod";
    row.apply = [](P& p, std::string_view v, bool) {
      auto parts = split_pair(v);
      if (!parts) return;
      auto a = number(parts->first), b = number(parts->second);
      if (a && b) p.res_error_method = rounded(*a);
    };
    row.text = [](const P& p, bool) { return s_text(p.res_error_method) + ";0"; };
    rows.push_back(row);
  }
  rows.push_back(
      single_pair("ResError", &P::res_error_percent, &P::res_error_floor, std::nullopt, false));
  rows.push_back(
      single_pair("VpError", &P::vp_error_percent, &P::vp_error_floor, std::nullopt, false));
  rows.push_back(
      single_pair("MxError", &P::mx_error_percent, &P::mx_error_floor, std::nullopt, false));
  rows.push_back(colour_range("VpRange", 9));
  rows.push_back(colour_range("SPRange", 10));
  rows.push_back(colour_range("MxErrorRange", 7));
  rows.push_back(colour_range("ResErrorRange", 3));
  rows.push_back(colour_range("MxZRange", 8));
  rows.push_back(colour_range("ResZRange", 4));
  rows.push_back(colour_range("CRRange", 12));
  {
    PreferenceRow row;
    row.name = "TEMChannels";
    row.set_default = [](P& p) {
      if (p.sem_delay_window < 1) p.sem_delay_window = 26;
      bool merge_reset = false;
      if (p.tem_merge_centre_window < 1) p.tem_merge_centre_window = 15, merge_reset = true;
      if (p.tem_merge_taper_width < 1) p.tem_merge_taper_width = 5, merge_reset = true;
      if (merge_reset) reset_merge_marker(p);
    };
    row.apply = [](P& p, std::string_view v, bool) {
      const auto set_if = [](int32_t& field, std::string_view part) {
        if (auto n = number(part); n && *n > 0) field = rounded(*n);
      };
      const auto first = v.find(';');
      set_if(p.sem_delay_window, v.substr(0, first));
      if (first == std::string_view::npos) return;
      const std::string_view rest = v.substr(first + 1);
      const auto second = rest.find(';');
      if (second == std::string_view::npos) return;
      set_if(p.tem_merge_centre_window, rest.substr(0, second));
      set_if(p.tem_merge_taper_width, rest.substr(second + 1));
      reset_merge_marker(p);
    };
    row.text = [](const P& p, bool) {
      return s_text(p.sem_delay_window) + ";" + s_text(p.tem_merge_centre_window) + ";" +
             s_text(p.tem_merge_taper_width);
    };
    rows.push_back(row);
  }
  {
    PreferenceRow row;
    row.name = "TEMSEMThreshold";
    row.set_default = [](P& p) {
      if (!(p.TEMSEMThreshold > 0)) p.TEMSEMThreshold = 0.0025f;
    };
    row.apply = [](P& p, std::string_view v, bool) {
      if (auto n = number(v); n && *n > 0) p.TEMSEMThreshold = static_cast<float>(*n);
    };
    row.text = [](const P& p, bool) { return s_text(p.TEMSEMThreshold); };
    rows.push_back(row);
  }
  {
    PreferenceRow row;
    row.name = "PlotChannels";
    row.set_default = [](P& p) { p.decay_plot_first_channel = p.decay_plot_last_channel = 0; };
    row.apply = [](P& p, std::string_view v, bool) {
      auto parts = split_pair(v);
      if (!parts) return;
      auto a = number(parts->first), b = number(parts->second);
      if (a && b) p.decay_plot_first_channel = rounded(*a), p.decay_plot_last_channel = rounded(*b);
    };
    row.text = [](const P& p, bool) {
      return s_text(p.decay_plot_first_channel) + ";" + s_text(p.decay_plot_last_channel);
    };
    rows.push_back(row);
  }
  for (auto [name, field] : {std::pair{"DisplayResAsConductivitiy", &P::DisplayResAsConductivitiy},
                             std::pair{"DisplayLogRes", &P::DisplayLogRes},
                             std::pair{"DisplayAbsoluteVP", &P::DisplayAbsoluteVP}}) {
    PreferenceRow row = whole(name, field, 0, true, true);
    row.set_default = nullptr;  // kept
    rows.push_back(row);
  }
  rows.push_back(whole("DecouplingMethod", &P::DecouplingMethod, 0, false, false));
  rows.push_back(whole("AveragingMethod", &P::AveragingMethod, 0, false, false));
  {
    PreferenceRow row = whole("PlotpointConvention", &P::plotpoint_convention, 0, false, false);
    // A convention above 1 counts only when the database holds it.
    row.apply = [](P& p, std::string_view v, bool from_database) {
      if (auto n = number(v)) {
        int32_t i = std::max(0, rounded(*n));
        if (i <= 1 || from_database) p.plotpoint_convention = i;
      }
    };
    rows.push_back(row);
  }
  rows.push_back(single_pair("PlotPhaseRange", &P::cr_graph_min_phase, &P::cr_graph_max_phase,
                             std::pair{-100.0f, 100.0f}, true));
  rows.push_back(single_pair("PlotRealRange", &P::cr_graph_min_real, &P::cr_graph_max_real,
                             std::pair{-100.0f, 100.0f}, true));
  rows.push_back(single_pair("PlotImagRange", &P::cr_graph_min_imag, &P::cr_graph_max_imag,
                             std::pair{-100.0f, 100.0f}, true));
  {
    PreferenceRow row;
    row.name = "DefaultElevation";
    row.set_default = [](P& p) { p.DefaultElevation = 0; };
    row.apply = [](P& p, std::string_view v, bool) {
      if (auto n = number(v)) p.DefaultElevation = static_cast<float>(*n);
    };
    row.text = [](const P& p, bool) { return s_text(p.DefaultElevation); };
    row.read_from_settings = false;
    rows.push_back(row);
  }
  rows.push_back(whole("ElevationInterpolation", &P::ElevationInterpolation, 0, false, false));
  rows.back().read_from_settings = false;
  rows.push_back(whole("UseDefaultElevation", &P::UseDefaultElevation, 1, false, false));
  rows.back().read_from_settings = false;
  rows.push_back(whole("DisplayAverage", &P::display_average, 1, false, false, true));
  rows.push_back(whole("HidePlotpoints", &P::hide_plotpoints, 0, false, false, true));
  rows.push_back(colour_range("SDRange", 0));
  for (auto [name, member] : {std::pair{"GeosoftCurrentPrefix", &P::geosoft_current_prefix},
                              std::pair{"GeosoftPotentialPrefix", &P::geosoft_potential_prefix}}) {
    // A copy the lambdas can capture: clang before 16 cannot capture a structured binding.
    const auto field = member;
    PreferenceRow row;
    row.name = name;
    const std::string fallback = std::string(name) == "GeosoftCurrentPrefix" ? "C" : "P";
    row.set_default = [=](P& p) { p.*field = fallback; };
    row.apply = [=](P& p, std::string_view v, bool) {
      p.*field = std::string(kestrine::base::trim_blanks(v));
    };
    row.text = [=](const P& p, bool) { return std::string(kestrine::base::trim_blanks(p.*field)); };
    rows.push_back(row);
  }
  return rows;
}

const std::vector<PreferenceRow>& rows() {
  static const std::vector<PreferenceRow> table = build_rows();
  return table;
}

kestrine::dao::Recordset* display_settings_recordset() {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.open || !survey.display_settings.open) return nullptr;
  return &survey.display_settings.rs;
}

void log_line(std::string_view text) {
  kestrine::debuglog::ignore_failure("a log that cannot be written must not stop the preferences",
                                     [&] { kestrine::debuglog::write_debug_log(0, text); });
}

}  // namespace

std::vector<std::string> preference_names() {
  std::vector<std::string> names;
  for (const auto& row : rows()) names.push_back(row.name);
  return names;
}

std::string get_database_setting(kestrine::dao::Recordset* recordset, std::string_view name,
                                 std::string_view default_value) {
  if (!recordset) return std::string(default_value);
  try {
    recordset->FindFirst("Name = ?", {kestrine::dao::Value(name)});
    if (recordset->NoMatch()) return std::string(default_value);
    const kestrine::dao::Value v = recordset->Fields("Setting").value();
    if (v.is_null()) return std::string(default_value);
    return v.as_text();
  } catch (const std::exception&) {
    return std::string(default_value);
  }
}

bool put_database_setting(kestrine::dao::Recordset* recordset, std::string_view name,
                          std::string_view setting) {
  if (!recordset || !db::survey_database().open) return false;
  try {
    recordset->FindFirst("Name = ?", {kestrine::dao::Value(name)});
    const bool adding = recordset->NoMatch();
    kestrine::dao::RowEdit row(
        *recordset, adding ? kestrine::dao::EditMode::Add : kestrine::dao::EditMode::Edit);
    if (adding) recordset->Fields("Name") = kestrine::dao::Value(name);
    recordset->Fields("Setting") = kestrine::dao::Value(setting);
    row.update();
    return true;
  } catch (const std::exception& e) {
    kestrine::debuglog::note_ignored_failure("a setting that cannot be stored is reported as false",
                                             e.what());
    return false;
  }
}

void read_program_preferences() {
  ProgramPreferences& p = util::program_preferences();
  const int32_t store = kestrine::settings::settings_choice().settings_use_vba;
  kestrine::dao::Recordset* table = display_settings_recordset();
  for (const auto& row : rows())
    if (row.set_default) row.set_default(p);
  for (const auto& row : rows()) {
    std::string value(kNoValue);
    if (row.read_from_settings)
      value = kestrine::settings::GetSetting(store, kPreferencesApplication, kPreferencesSection,
                                             row.name, kNoValue);
    const std::string from_table = get_database_setting(table, row.name, kNoValue);
    const bool from_database = from_table != kNoValue;
    if (from_database) value = from_table;
    if (value == kNoValue || value.empty()) continue;
    row.apply(p, value, from_database);
  }
  for (int32_t* flag : {&p.display_raw_decay, &p.display_decay_markers, &p.show_skipped_readings,
                        &p.auto_scale_repeat_graph, &p.display_average, &p.hide_plotpoints})
    if (*flag != 1) *flag = 0;
  if (p.vp_error_percent == 0 && p.vp_error_floor == 0)
    p.vp_error_percent = 5, p.vp_error_floor = 1;
  if (p.mx_error_percent == 0 && p.mx_error_floor == 0)
    p.mx_error_percent = 5, p.mx_error_floor = 1;
  set_check_box("Check_display_raw_data", p.display_raw_decay);
  set_check_box("Check_display_markers", p.display_decay_markers);
  set_check_box("Check_show_all", p.show_skipped_readings);
  set_check_box("Check_auto_scale", p.auto_scale_repeat_graph);
  set_check_box("Check_average", p.display_average);
  set_check_box("Check_hide_plotpoints", p.hide_plotpoints);
}

SavePreferences program_save_preferences() {
  return [] { save_current_program_settings(); };
}

int32_t save_current_program_settings() {
  const ProgramPreferences& p = util::program_preferences();
  const int32_t store = kestrine::settings::settings_choice().settings_use_vba;
  kestrine::dao::Recordset* table = display_settings_recordset();
  int32_t result = 0;
  for (const auto& row : rows()) {
    int32_t status = 0;
    const int32_t saved = kestrine::settings::SaveSetting(
        store, kPreferencesApplication, kPreferencesSection, row.name, row.text(p, false), status);
    if (saved != 0) {
      result = -1;
      log_line("save_current_program_settings: the setting " + row.name + " was not saved");
    }
    if (table && !put_database_setting(table, row.name, row.text(p, true))) {
      result = -1;
      log_line("save_current_program_settings: the display setting " + row.name + " was not saved");
    }
  }
  return result;
}

}  // namespace orvex::commands
