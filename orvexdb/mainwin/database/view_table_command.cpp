#include "mainwin/database/view_table_command.h"

#include "commands/shell_services.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "debuglog/debug_log.h"
#include "debuglog/debug_log_state.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace orvex::mainwin {

namespace {

bool is_check_query(int32_t item) { return item == 6 || item == 11; }

}  // namespace

void menu_view_table(int32_t item) {
  if (item < 0 || item >= static_cast<int32_t>(kViewTableItems.size())) return;
  const std::string name = kViewTableItems[static_cast<size_t>(item)];
  commands::shell_state().view_table_name = name;
  db::SurveyDatabase& survey = db::survey_database();
  const bool exists = is_check_query(item) || (survey.open && db::has_table(survey.database, name));
  if (!exists) {
    kestrine::prompt::message_box("The table " + name + " does not exist");
    return;
  }
  auto& log = kestrine::debuglog::debug_log_state();
  if (log.debug_level > 0) {
    try {
      kestrine::debuglog::write_debug_log(
          0, std::string(static_cast<size_t>(std::max(log.trace_depth, 0)), '.') +
                 "Display database table: " + name);
    } catch (const std::system_error&) {
      // A log that cannot be written does not keep the table from showing.
    }
  }
  commands::open_window_dialog(commands::shell_services().show_table_viewer, "The table viewer");
}

}  // namespace orvex::mainwin
