// "Fix Line Number Suffix using Value" and "Fix Line Number Value using Suffix".
#include "mainwin/database/database_fixes.h"

#include "commands/node_command_support.h"
#include "commands/node_commands_state.h"
#include "commands/node_recalculation.h"
#include "db/db_helpers.h"
#include "dbmaint/fixes/line_number_fix.h"
#include "util/util_state.h"

#include "dao/dao.h"
#include "progress/progress.h"

#include <set>

namespace orvex::mainwin {

namespace {

constexpr const char* kFixFailed = "An error occurred while fixing the line numbers: ";

}  // namespace

void menu_fix_line_numbers(int32_t Index, const commands::NodeCommandServices& services,
                           const commands::SurveyTreeServices& tree_services) {
  if (Index < 0 || Index > 1) return;
  if (util::util_state().program_busy || commands::survey_tree_busy()) return;
  if (!commands::end_working_copy()) return;
  kestrine::progress::BusyScope busy;
  const bool done = commands::run_in_transaction(kFixFailed, [&](kestrine::dao::Database& db) {
    // The nodes renamed and the nodes whose readings changed get a new Revised.
    std::set<int32_t> changed;
    dbmaint::fix_line_numbers(db, Index, changed);
    for (const int32_t id : changed) commands::stamp_node_revised(id);
    db::append_audit_record("Readings Data Table", commands::audit_user(),
                            "Line numbers cleaned up");
    services.update_plot_points();
  });
  if (!done) {
    commands::reopen_shared_recordsets();
    return;
  }
  commands::reload_survey_tree(0, tree_services);
}

}  // namespace orvex::mainwin
