#include "mainwin/node_commands/recalculate_menu.h"

#include "commands/node_commands_state.h"
#include "commands/node_recalculation.h"
#include "commands/shell_services.h"
#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "display/display_controls.h"
#include "display/readings/display_query.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "import/em_averaging/em_averaging.h"
#include "import/em_averaging/em_merge_windows.h"
#include "mainwin/preferences/program_defaults.h"
#include "processing/decay/mx_window_reach.h"
#include "processing/processing_state.h"
#include "util/numbers/locale_numbers.h"
#include "util/runtime/mx_window.h"
#include "util/runtime/program_preferences.h"
#include "util/parsing/text_tokens.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "base/number_format.h"
#include "dao/dao.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

namespace orvex::mainwin {

namespace {

using kestrine::prompt::message_box;

constexpr int32_t kGeneralOptionsPage = 3;

// The chargeabilities are recomputed over the Program Defaults' Mx window, whatever
// window the readings had: the message names the window used.
std::string closing_message(int32_t item, const util::MxWindow& mx_window,
                            const commands::RecalculationReport& report) {
  if (const char* m = kRecalcMenuItems[static_cast<size_t>(item)].message) {
    std::string message = m;
    if (report.readings_without_factor > 0)
      message += "\n" + std::to_string(report.readings_without_factor) +
                 (report.readings_without_factor == 1 ? " reading whose" : " readings whose") +
                 " electrodes give no geometric factor (two at one place) kept the stored factor "
                 "and resistivity";
    return message;
  }
  if (view::view_state().display_data_type == db::DataType::FrequencyDomain)
    return "The DC phase values have been recalculated";
  std::string message = "The Mx values have been recalculated over " +
                        kestrine::base::general_text(mx_window.start, 7) + " to " +
                        kestrine::base::general_text(mx_window.end, 7) +
                        " ms, the Mx window of the Program Defaults";
  for (const commands::LineDecayEnd& line : report.lines_ending_early)
    message += "\n" + processing::short_decay_note(line.line, line.last_window_end, mx_window);
  return message;
}

// False when the command must end; `mx_window` takes the window the user set in the
// Program Defaults it opens.
bool check_mx_times(const commands::NodeCommandServices& services, const PlotLimitServices& limits,
                    util::MxWindow& mx_window) {
  if (mx_window.valid()) return true;
  message_box("The Mx start and end times have not been defined correctly");
  if (open_program_defaults(kGeneralOptionsPage) != 0) return false;
  mx_window = util::program_preferences().mx_window();
  if (!mx_window.valid()) return false;
  // The defaults may have changed the display ranges.
  for (int32_t panel = 0; panel < display::display_state().panel_count; ++panel) {
    services.invalidate_panel(panel);
    limits.set_panel_plot_limits(panel);
  }
  return true;
}

const commands::SurveyTreeView& survey_tree() {
  const commands::SurveyTreeView* tree = commands::node_commands_state().tree;
  if (tree == nullptr) throw std::logic_error("The survey tree is not available");
  return *tree;
}

void average_em_data_command(const commands::NodeCommandServices& services) {
  int32_t status = -1;
  import::select_em_merge_windows(status);
  if (status < 0) return;
  view::ViewState& display = view::view_state();
  import::dimension_em_plot_point_values(display.plot_point_count);
  db::close_current_reading_dataset();
  const int32_t node = display.current_node;
  auto& average = display::node_display_state().services.average_em_data;
  if (!average) {
    // Nothing may claim an averaging that did not run.
    message_box("The EM data cannot be averaged: EM averaging is not available");
    return;
  }
  {
    kestrine::progress::BusyScope busy;
    average(1, commands::tree_node_id(survey_tree(), node), display.selected_rx_lines[0],
            display.selected_tx_lines[0], 1, display.plot_point_count);
  }
  message_box("The EM data has been averaged");
  services.reload_node(node);
}

void hide_decay_edit_buttons() {
  display::node_display_state().pending_decay_edits = 0;
  display::display_controls().decay_edit_buttons_visible.fill(false);
}

}  // namespace

bool ask_scale_values(int32_t item) {
  const char* title = item == 4    ? "Scale decays"
                      : item == 13 ? "Scale AppResError"
                                   : "Scale MxError";
  const std::optional<std::string> answer =
      kestrine::prompt::input_box("Enter scale and offset values", title, "1,0");
  if (!answer || answer->empty()) return false;
  std::string rest = *answer;
  const std::string multiplier = util::next_token(rest);
  const std::string offset = rest;
  if (offset.empty()) {
    message_box("Two values are required");
    return false;
  }
  if (!util::is_numeric(multiplier)) {
    message_box("The multiplier must be numeric");
    return false;
  }
  const double factor = util::locale_number(multiplier).value_or(0);
  if (factor == 0) {
    message_box("The multiplier must be non-zero");
    return false;
  }
  if ((item == 13 || item == 14) && factor < 0) {
    message_box("The multiplier must be non-negative");
    return false;
  }
  if (!util::is_numeric(offset)) {
    message_box("The offset must be numeric");
    return false;
  }
  processing::ProcessingState& p = processing::processing_state();
  p.decay_scale = static_cast<float>(factor);
  p.decay_offset = static_cast<float>(util::locale_number(offset).value_or(0));
  if (std::fabs(p.decay_scale - 1.0f) + std::fabs(p.decay_offset - 0.0f) < 0.000001f) {
    message_box("There is nothing to do");
    return false;
  }
  return true;
}

void menu_recalc_data(int32_t item, const commands::NodeCommandServices& services,
                      const PlotLimitServices& limits) {
  if (item < 0 || item >= static_cast<int32_t>(kRecalcMenuItems.size())) return;
  view::ViewState& display = view::view_state();
  if (util::util_state().program_busy || display.current_node < 1) return;
  const RecalcMenuItem& entry = kRecalcMenuItems[static_cast<size_t>(item)];

  if ((item == 0 || item == 1) && display.display_survey_type == db::SurveyType::Tem) {
    average_em_data_command(services);
    return;
  }
  // The one Mx window of the command: checked, used on every line and named at the end.
  util::MxWindow mx_window = util::program_preferences().mx_window();
  if (item == 2 && display.display_data_type != db::DataType::FrequencyDomain &&
      !check_mx_times(services, limits, mx_window))
    return;
  if ((item == 4 || item == 13 || item == 14) && !ask_scale_values(item)) return;
  if (item == 7 &&
      message_box("Warning: This option will normalise the Vp data and set the Tx current to "
                  "1A. Do you wish to proceeed?",
                  {}, kestrine::prompt::Buttons::YesNo) != kestrine::prompt::Answer::Yes)
    return;

  db::close_current_reading_dataset();
  std::string condition;
  display::build_display_data_query(condition);
  const int32_t node = display.current_node;
  commands::RecalculationReport report;
  try {
    kestrine::progress::BusyScope busy;
    report = commands::recalculate_node_readings(survey_tree(), node, entry.action, condition,
                                                 mx_window);
  } catch (const std::exception& e) {
    // The engine has rolled its changes back: the readings are as they were.
    kestrine::errors::show_error("An error occurred while recalculating the data: ", e);
    services.reload_node(node);
    return;
  }
  db::append_audit_record("Readings Data Table", util::util_state().user_name, entry.caption);
  services.redisplay_node(node);
  message_box(closing_message(item, mx_window, report));
  if (item == 5) hide_decay_edit_buttons();
}

}  // namespace orvex::mainwin
