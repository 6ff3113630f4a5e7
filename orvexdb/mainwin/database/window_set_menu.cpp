#include "mainwin/database/window_set_menu.h"

#include "commands/quality_commands_state.h"
#include "commands/shell_services.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "processing/processing_state.h"
#include "processing/window_sets/time_window_set.h"
#include "processing/window_sets/window_file.h"
#include "util/numbers/locale_numbers.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace orvex::mainwin {

namespace {

using kestrine::prompt::message_box;

void show_editor() {
  commands::open_window_dialog(commands::quality_commands_state().services.show_time_channels,
                               "The window-set editor");
}

// The window count the answer asks for, none when it is refused.
std::optional<int32_t> window_count(const std::string& answer) {
  if (!util::is_numeric(answer)) return std::nullopt;
  const std::optional<double> value = util::locale_number(answer);
  if (!value || !std::isfinite(*value) || !(*value > 1)) return std::nullopt;
  const double n = util::round_half_even(*value);
  if (n > kMaxWindowsInSet) return std::nullopt;
  return static_cast<int32_t>(n);
}

}  // namespace

bool define_time_windows() {
  const std::optional<std::string> name =
      kestrine::prompt::input_box("Enter a name for the time windows", "name of Time windows");
  if (!name || name->empty()) return false;
  db::SurveyDatabase& survey = db::survey_database();
  try {
    kestrine::dao::Recordset found =
        db::open_kept(survey.database, "SELECT ID FROM [Output Time Windows] WHERE Name = " +
                                           db::quoted_criteria_text(*name));
    if (!found.IsEOF()) {
      message_box("That name is already defined");
      return false;
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while looking up the time windows: ", e);
    return false;
  }
  const std::optional<std::string> answer =
      kestrine::prompt::input_box("Enter the number of time windows", "Number of Time windows");
  if (!answer || answer->empty()) return false;
  const std::optional<int32_t> count = window_count(*answer);
  if (!count) {
    message_box("The specified value is not valid");
    return false;
  }

  processing::ProcessingState& p = processing::processing_state();
  processing::TimeWindowSet& set = p.current_window_set;
  const processing::TimeWindowSet previous = set;
  const auto n = static_cast<size_t>(*count);
  processing::set_windows(set, std::vector<float>(n, set.FirstDelay), std::vector<float>(n, 0.0f));
  set.Name = *name;
  set.ID = -1;
  p.new_set_name = *name;
  p.edit_stored_sets = false;
  show_editor();
  // A set the editor did not store must not stay the program's current set.
  if (set.ID == -1) set = previous;
  return true;
}

void menu_time_windows(int32_t index) {
  db::SurveyDatabase& survey = db::survey_database();
  switch (index) {
    case 0:
      processing::processing_state().edit_stored_sets = true;
      show_editor();
      return;
    case 1:
      define_time_windows();
      return;
    case 2:
    case 3:
      try {
        if (index == 2)
          processing::load_default_time_windows(survey.time_windows.rs, &survey.database);
        else
          processing::read_time_window_file(survey.time_windows.rs, &survey.database);
      } catch (const std::exception& e) {
        kestrine::errors::show_error("An error occurred while storing the time windows: ", e);
      }
      return;
    default:
      return;
  }
}

}  // namespace orvex::mainwin
