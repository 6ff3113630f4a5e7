#include "mainwin/preferences/program_defaults.h"

#include "base/numbers.h"
#include "base/scoped_flag.h"
#include "base/text.h"
#include "commands/main_window_services.h"
#include "commands/plot_point_upkeep.h"
#include "commands/shell_services.h"
#include "db/readings/survey_types.h"
#include "display/display_state.h"
#include "import/import_state.h"
#include "processing/processing_state.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/numbers/entry_number.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/numbers/print_numbers.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include <optional>
#include <utility>

namespace orvex::mainwin {

namespace {

using Number = std::optional<double>;

std::string single_text(float v) { return util::plain_number_text(v, 7); }
std::string double_text(double v) { return util::plain_number_text(v, 15); }
std::string whole_text(double v) { return util::format_pattern(v, "0"); }
bool blank(const std::string& s) { return kestrine::text::trim_white_space(s).empty(); }
int32_t rounded(double v) { return kestrine::base::round_half_even_to_int32(v); }
float single_of(const std::string& s) {
  return static_cast<float>(util::entry_number(s).value_or(0));
}

// A flag shown as a check box: ticked only when exactly 1, any other value becomes 0.
bool shown_flag(int32_t& flag) {
  if (flag != 1) flag = 0;
  return flag == 1;
}

// Clamps a list choice into 0 to last.
int32_t clamped(int32_t value, int32_t last) { return value < 0 ? 0 : value > last ? last : value; }

// The first failing check shows its message and stops the checks.
bool refuse(const std::string& message) {
  kestrine::prompt::message_box(message);
  return false;
}

// A pair of axis texts: both numeric and the maximum above the minimum.
bool axis_valid(const std::string& min_text, const std::string& max_text, const std::string& name,
                const char* axis) {
  const Number lo = util::entry_number(min_text);
  if (!lo) return refuse("The minimum " + name + axis + " value is not valid");
  const Number hi = util::entry_number(max_text);
  if (!hi) return refuse("The maximum " + name + axis + " value is not valid");
  if (!(*hi > *lo)) return refuse("The minimum " + name + axis + " must be less than the maximum");
  return true;
}

// A delay-window index: a number whose nearest whole number is 1 or more, since the
// stored index counts from 1 (a text such as "0.4" would store 0).
bool window_index_valid(const std::string& text) {
  const Number n = util::entry_number(text);
  return n && rounded(*n) >= 1;
}

// A log-axis cutoff: a positive number, since a log axis cannot reach 0.
bool cutoff_valid(const std::string& text, const char* graph) {
  const Number n = util::entry_number(text);
  if (!n || *n <= 0) return refuse(std::string("The ") + graph + " log cutoff value is not valid");
  return true;
}

}  // namespace

ProgramDefaultsDialog::ProgramDefaultsDialog(commands::SavePreferences save)
    : save_(std::move(save)) {
  load();
}

void ProgramDefaultsDialog::load() {
  util::ProgramPreferences& p = util::program_preferences();
  ProgramDefaultsEntries& e = entries_;

  e.default_elevation = util::format_pattern(p.DefaultElevation, "0.0");
  e.use_default_elevation = p.UseDefaultElevation != 0;
  if (p.ElevationInterpolation >= 0 && p.ElevationInterpolation <= 2) {
    e.topo_interpolation = {false, false, false};
    e.topo_interpolation[static_cast<size_t>(p.ElevationInterpolation)] = true;
  }

  e.mx_start = whole_text(p.mx_start_time);
  e.mx_end = whole_text(p.mx_end_time);
  e.current_prefix = p.geosoft_current_prefix;
  e.potential_prefix = p.geosoft_potential_prefix;

  const int32_t last_convention = static_cast<int32_t>(kPlotpointConventions.size()) - 1;
  if (p.plotpoint_convention < 0 || p.plotpoint_convention > last_convention)
    p.plotpoint_convention = 0;
  commands::shell_state().previous_plotpoint_convention = p.plotpoint_convention;
  e.plotpoint_convention = p.plotpoint_convention;

  p.DecouplingMethod =
      clamped(p.DecouplingMethod, static_cast<int32_t>(kDecouplingMethods.size()) - 1);
  p.AveragingMethod =
      clamped(p.AveragingMethod, static_cast<int32_t>(kAveragingMethods.size()) - 1);
  e.decoupling_method = p.DecouplingMethod;
  e.averaging_method = p.AveragingMethod;

  e.sem_channel = whole_text(p.sem_delay_window);
  e.merge_centre = whole_text(p.tem_merge_centre_window);
  e.merge_width = whole_text(p.tem_merge_taper_width);
  e.sem_threshold = single_text(p.TEMSEMThreshold);

  e.skipped_readings = p.show_skipped_readings == 1;
  e.auto_response = shown_flag(p.auto_scale_repeat_graph);
  e.ip_log_x = shown_flag(p.ip_graph_log_x);
  e.ip_log_y = shown_flag(p.ip_graph_log_y);
  e.log_x = shown_flag(p.em_graph_log_x);
  e.log_y = shown_flag(p.em_graph_log_y);
  e.ip_log_x_cutoff = single_text(p.ip_graph_log_x_cutoff);
  e.ip_log_y_cutoff = single_text(p.ip_graph_log_y_cutoff);
  e.log_x_cutoff = single_text(p.em_graph_log_x_cutoff);
  e.log_y_cutoff = single_text(p.em_graph_log_y_cutoff);

  e.min_channel = whole_text(p.decay_plot_first_channel);
  e.max_channel = whole_text(p.decay_plot_last_channel);
  const std::array<std::pair<float, float>, 3> times = {
      std::pair{p.ip_graph_min_time, p.ip_graph_max_time},
      {p.em_graph_min_time, p.em_graph_max_time},
      {p.cr_graph_min_phase, p.cr_graph_max_phase}};
  const std::array<std::pair<float, float>, 4> values = {
      std::pair{p.ip_graph_min_value, p.ip_graph_max_value},
      {p.em_graph_min_value, p.em_graph_max_value},
      {p.cr_graph_min_real, p.cr_graph_max_real},
      {p.cr_graph_min_imag, p.cr_graph_max_imag}};
  for (size_t i = 0; i < times.size(); ++i)
    e.min_time[i] = single_text(times[i].first), e.max_time[i] = single_text(times[i].second);
  for (size_t i = 0; i < values.size(); ++i)
    e.min_decay[i] = single_text(values[i].first), e.max_decay[i] = single_text(values[i].second);

  const bool csem = view::view_state().display_survey_type == db::SurveyType::Csem;
  for (size_t k = 0; k < kColourRangeRows.size(); ++k) {
    const ColourRangeRow& row = kColourRangeRows[k];
    const auto& range = p.colour_ranges[static_cast<size_t>(row.colour_index)];
    e.min_range[k] = double_text(range.first);
    e.max_range[k] = double_text(range.second);
    const bool other = csem && row.csem_min_caption;
    e.min_label[k] = other ? row.csem_min_caption : row.min_caption;
    e.max_label[k] = other ? row.csem_max_caption : row.max_caption;
    // Rows whose quantity CSEM data lack (or show under another name) get no button.
    e.limits_button_visible[k] = !(csem && (row.csem_min_caption || k == 9));
  }
  e.res_as_conductivity = p.DisplayResAsConductivitiy != 0;
  e.log_res = p.DisplayLogRes != 0;
  e.absolute_vp = p.DisplayAbsoluteVP != 0;

  // The dialog shows the terms with their defaults filled in, and the preferences keep them.
  output::OutputErrorTerms terms = output::error_terms_of(p);
  output::show_error_terms(terms, e.errors);
  output::keep_error_terms(terms, p);

  settings_changed_ = false;
  const int32_t mode = util::util_state().dialog_mode;
  page_ = mode >= 0 && mode <= 3 ? mode : 1;
}

void ProgramDefaultsDialog::click_topography_box(int32_t box, bool ticked) {
  bool& suppressed = util::util_state().events_suppressed;
  if (suppressed || box < 0 || box > 2) return;
  {
    const kestrine::base::ScopedFlag suppressing(suppressed);
    auto& boxes = entries_.topo_interpolation;
    if (ticked) boxes = {false, false, false};
    boxes[static_cast<size_t>(box)] = true;
  }
  settings_changed_ = true;
}

void ProgramDefaultsDialog::set_limits(int32_t button) {
  const auto& ranges = view::view_state().value_ranges;
  const size_t first = button == 10 ? 0 : static_cast<size_t>(button);
  const size_t last = button == 10 ? kColourRangeRows.size() - 1 : first;
  if (button < 0 || button > 10) return;
  for (size_t k = first; k <= last; ++k) {
    const auto& range = ranges[static_cast<size_t>(kColourRangeRows[k].colour_index)];
    if (!(range.min < range.max)) continue;
    entries_.min_range[k] = single_text(range.min);
    entries_.max_range[k] = single_text(range.max);
    settings_changed_ = true;
  }
}

bool ProgramDefaultsDialog::entries_valid() const {
  const ProgramDefaultsEntries& e = entries_;
  if (!util::entry_number(e.default_elevation)) return refuse("The default elevation is not valid");

  if (!blank(e.mx_start) || !blank(e.mx_end)) {
    const Number start = util::entry_number(e.mx_start);
    if (!start) return refuse("The Mx start value is not valid");
    const Number end = util::entry_number(e.mx_end);
    if (!end) return refuse("The Mx end value is not valid");
    if (*start < 0) return refuse("The Mx start value is not valid");
    if (*end < 0) return refuse("The Mx end value is not valid");
    if (!(*end > *start)) return refuse("The Mx start must be less than the Mx end value");
  }

  if (blank(e.current_prefix)) return refuse("The Geosoft current electrode prefix not valid");
  if (blank(e.potential_prefix)) return refuse("The Geosoft potential electrode prefix not valid");

  if (!window_index_valid(e.sem_channel)) return refuse("The SEM channel value is not valid");
  if (!window_index_valid(e.merge_centre))
    return refuse("The TEM merge channel centre value is not valid");
  const Number width = util::entry_number(e.merge_width);
  if (!width || rounded(*width) < 0)
    return refuse("The TEM merge channel width value is not valid");
  const Number threshold = util::entry_number(e.sem_threshold);
  if (!threshold) return refuse("The TEM SEM threshold is not valid");
  if (!(*threshold > 0)) return refuse("The TEM SEM threshold value is not valid");

  for (size_t k = 0; k < kColourRangeRows.size(); ++k) {
    const Number lo = util::entry_number(e.min_range[k]);
    if (!lo) return refuse("The " + e.min_label[k] + " value is not valid");
    const Number hi = util::entry_number(e.max_range[k]);
    if (!hi) return refuse("The " + e.max_label[k] + " value is not valid");
    if (*hi < *lo) return refuse("The " + e.max_label[k] + " value should be larger than the min");
  }

  if (!blank(e.min_channel) || !blank(e.max_channel)) {
    const Number first = util::entry_number(e.min_channel);
    if (!first || *first < 0) return refuse("The minimum channel value is not valid");
    const Number last = util::entry_number(e.max_channel);
    if (!last || *last < 0) return refuse("The maximum channel value is not valid");
    // 0 means no limit.
    if (*first > 0 && *last > 0 && !(*last > *first))
      return refuse("The minimum channel must be less than the maximum");
  }

  for (size_t g = 0; g < 2; ++g) {
    const std::string name = g == 0 ? "IP" : "EM";
    if (!axis_valid(e.min_time[g], e.max_time[g], name, " x")) return false;
    if (!axis_valid(e.min_decay[g], e.max_decay[g], name, " y")) return false;
  }

  if (!axis_valid(e.min_time[2], e.max_time[2], "phase", "")) return false;
  if (!axis_valid(e.min_decay[2], e.max_decay[2], "Real", "")) return false;
  if (!axis_valid(e.min_decay[3], e.max_decay[3], "Imag", "")) return false;

  if (!cutoff_valid(e.ip_log_x_cutoff, "IP graph X")) return false;
  if (!cutoff_valid(e.ip_log_y_cutoff, "IP graph Y")) return false;
  if (!cutoff_valid(e.log_x_cutoff, "EM graph X")) return false;
  if (!cutoff_valid(e.log_y_cutoff, "EM graph Y")) return false;

  // Last: on success it stores the error terms itself.
  util::ProgramPreferences& p = util::program_preferences();
  const std::optional<output::OutputErrorTerms> terms =
      output::checked_error_terms(e.errors, nullptr, output::error_terms_of(p));
  if (!terms) return false;
  output::keep_error_terms(*terms, p);
  return true;
}

void ProgramDefaultsDialog::store() {
  util::ProgramPreferences& p = util::program_preferences();
  const ProgramDefaultsEntries& e = entries_;

  p.DisplayResAsConductivitiy = e.res_as_conductivity ? 1 : 0;
  p.DisplayLogRes = e.log_res ? 1 : 0;
  p.DisplayAbsoluteVP = e.absolute_vp ? 1 : 0;
  p.DefaultElevation = single_of(e.default_elevation);
  p.UseDefaultElevation = e.use_default_elevation ? 1 : 0;
  for (int32_t i = 0; i < 3; ++i)
    if (e.topo_interpolation[static_cast<size_t>(i)]) {
      p.ElevationInterpolation = i;
      break;
    }
  if (!blank(e.mx_start) || !blank(e.mx_end)) {
    p.mx_start_time = single_of(e.mx_start);
    p.mx_end_time = single_of(e.mx_end);
  }
  p.geosoft_current_prefix = kestrine::text::trim_white_space(e.current_prefix);
  p.geosoft_potential_prefix = kestrine::text::trim_white_space(e.potential_prefix);
  p.plotpoint_convention = e.plotpoint_convention;
  p.DecouplingMethod = e.decoupling_method;
  p.AveragingMethod = e.averaging_method;
  p.sem_delay_window = rounded(single_of(e.sem_channel));
  p.tem_merge_centre_window = rounded(single_of(e.merge_centre));
  p.tem_merge_taper_width = rounded(single_of(e.merge_width));
  p.TEMSEMThreshold = single_of(e.sem_threshold);
  // The merge marker is drawn again only when TEM data set it from the new channels.
  import::import_state().tem_merge_marker = import::TemMergeMarker{};

  p.show_skipped_readings = e.skipped_readings ? 1 : 0;
  p.auto_scale_repeat_graph = e.auto_response ? 1 : 0;
  p.ip_graph_log_x = e.ip_log_x ? 1 : 0;
  p.ip_graph_log_x_cutoff = single_of(e.ip_log_x_cutoff);
  p.ip_graph_log_y = e.ip_log_y ? 1 : 0;
  p.ip_graph_log_y_cutoff = single_of(e.ip_log_y_cutoff);
  p.em_graph_log_x = e.log_x ? 1 : 0;
  p.em_graph_log_x_cutoff = single_of(e.log_x_cutoff);
  p.em_graph_log_y = e.log_y ? 1 : 0;
  p.em_graph_log_y_cutoff = single_of(e.log_y_cutoff);
  if (util::entry_number(e.min_channel)) {
    p.decay_plot_first_channel = rounded(single_of(e.min_channel));
    p.decay_plot_last_channel = rounded(single_of(e.max_channel));
  } else {
    p.decay_plot_first_channel = 0;
    p.decay_plot_last_channel = 0;
  }
  p.ip_graph_min_time = single_of(e.min_time[0]);
  p.ip_graph_max_time = single_of(e.max_time[0]);
  p.ip_graph_min_value = single_of(e.min_decay[0]);
  p.ip_graph_max_value = single_of(e.max_decay[0]);
  p.em_graph_min_time = single_of(e.min_time[1]);
  p.em_graph_max_time = single_of(e.max_time[1]);
  p.em_graph_min_value = single_of(e.min_decay[1]);
  p.em_graph_max_value = single_of(e.max_decay[1]);
  p.cr_graph_min_phase = single_of(e.min_time[2]);
  p.cr_graph_max_phase = single_of(e.max_time[2]);
  p.cr_graph_min_real = single_of(e.min_decay[2]);
  p.cr_graph_max_real = single_of(e.max_decay[2]);
  p.cr_graph_min_imag = single_of(e.min_decay[3]);
  p.cr_graph_max_imag = single_of(e.max_decay[3]);
  for (size_t k = 0; k < kColourRangeRows.size(); ++k)
    p.colour_ranges[static_cast<size_t>(kColourRangeRows[k].colour_index)] = {
        util::entry_number(e.min_range[k]).value_or(0),
        util::entry_number(e.max_range[k]).value_or(0)};
}

bool ProgramDefaultsDialog::done() {
  util::UtilState& u = util::util_state();
  if (!settings_changed_) {
    u.dialog_cancelled = -1;
    closed_ = true;
    return true;
  }
  if (!entries_valid()) return false;
  store();
  save_();
  // The main window's boxes edit the same two preferences; their handlers must not
  // redraw the decay graph here.
  u.events_suppressed = true;
  const util::ProgramPreferences& p = util::program_preferences();
  commands::set_check_box("Check_show_all", p.show_skipped_readings == 1 ? 1 : 0);
  commands::set_check_box("Check_auto_scale", p.auto_scale_repeat_graph == 1 ? 1 : 0);
  u.events_suppressed = false;
  u.dialog_cancelled = 0;
  closed_ = true;
  return true;
}

void ProgramDefaultsDialog::cancel() {
  util::util_state().dialog_cancelled = -1;
  closed_ = true;
}

int16_t open_program_defaults(int32_t page) {
  util::UtilState& u = util::util_state();
  u.dialog_mode = page;
  u.dialog_cancelled = -1;
  commands::open_window_dialog(commands::shell_services().show_program_defaults,
                               "The Program Defaults dialog");
  u.dialog_mode = -1;
  return u.dialog_cancelled;
}

void menu_set_plot_defintions(const NodeShowServices& show, const PlotLimitServices& limits,
                              const commands::MainWindowDisplay& redraw) {
  if (util::util_state().program_busy) return;
  if (open_program_defaults(0) != 0) return;

  display::DisplayState& display = display::display_state();
  view::ViewState& view = view::view_state();
  if (util::program_preferences().plotpoint_convention !=
      commands::shell_state().previous_plotpoint_convention) {
    commands::Update_plot_points();
    const int32_t noted = view.current_node;
    view.current_node = -1;
    int32_t status = 0;
    show.display_node(noted, false, status);
  }
  limits.set_decay_plot_limits();
  if (limits.display_value_ticked()) processing::processing_state().site_map.site_map_drawn = 0;
  view.decay_graph_valid = false;
  for (int32_t panel = 0; panel < display.panel_count; ++panel) limits.set_panel_plot_limits(panel);
  bool full = true;
  redraw.refresh_database_display(full);
}

}  // namespace orvex::mainwin
