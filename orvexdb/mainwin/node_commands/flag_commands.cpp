#include "mainwin/node_commands/flag_commands.h"

#include "commands/node_command_support.h"
#include "commands/node_commands_state.h"
#include "commands/quality_commands_state.h"
#include "commands/shell_services.h"
#include "db/db_helpers.h"
#include "mainwin/node_commands/recalculate_menu.h"
#include "thresholds/flag_assignment.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <optional>
#include <string>

namespace orvex::mainwin {

namespace {

// Only the node shown stays highlighted in the survey tree.
void highlight_only(commands::SurveyTreeView& tree, int32_t node) {
  const int32_t count = tree.NodeCount();
  for (int32_t i = 1; i <= count; ++i)
    if (i != node && tree.NodeHilited(i)) tree.setNodeHilited(i, false);
  tree.setNodeHilited(node, true);
}

}  // namespace

void menu_turn_flags(int32_t index, bool turn_on, const commands::NodeCommandServices& services) {
  if (index < 0 || index >= static_cast<int32_t>(kFlagMenuCaptions.size())) return;
  view::ViewState& display = view::view_state();
  if (util::util_state().program_busy || display.current_node <= 0) return;
  // A working copy that could not be written back would later overwrite the new flags.
  if (!commands::end_working_copy()) return;
  const std::string list =
      thresholds::flag_assignment_list(static_cast<thresholds::FlagItem>(index), turn_on);
  const int32_t node = display.current_node;
  commands::NodeCommandsState& s = commands::node_commands_state();
  if (s.tree == nullptr) return;
  bool done = false;
  {
    std::optional<kestrine::progress::BusyScope> busy;
    if (!turn_on) busy.emplace();
    // One transaction: a failing line leaves every line as it was.
    done = commands::run_in_transaction("An error occurred while setting the flags: ",
                                        [&](kestrine::dao::Database&) {
                                          thresholds::assign_node_flags(*s.tree, node, 2, list, "");
                                        });
  }
  if (!done) {
    commands::reopen_shared_recordsets();
    services.redisplay_node(node);
    return;
  }
  db::append_audit_record("Readings Data Table", commands::audit_user(), list);
  services.redisplay_node(node);
  if (commands::SurveyTreeView* tree = commands::quality_commands_state().tree)
    highlight_only(*tree, node);
  kestrine::prompt::message_box(turn_on ? "The specified flags have been turned on"
                                        : "The specified flags have been turned off");
}

void menu_SQL() {
  const auto& show = commands::quality_commands_state().services.show_sql_threshold;
  // A window that is not there is said before the working copy is ended.
  if (show && !commands::end_working_copy()) return;
  commands::open_window_dialog(show, "The SQL threshold window");
}

void menu_clear_overrides(int32_t index, const commands::NodeCommandServices& services) {
  // "Clear Skip Flags" has no action of its own.
  if (index == 1) menu_recalc_data(5, services);
}

}  // namespace orvex::mainwin
