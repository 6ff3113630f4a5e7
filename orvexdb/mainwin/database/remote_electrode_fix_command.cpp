// "Edit Tx Remote": the menu command, with the dialog of a remote entered by hand.
#include "mainwin/database/database_fixes.h"

#include "commands/edit_field_table.h"
#include "commands/node_command_support.h"
#include "commands/node_commands_state.h"
#include "commands/node_recalculation.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/fixes/line_labels.h"
#include "dbmaint/fixes/remote_electrode_fix.h"
#include "geometry/pseudosection/pseudodepth.h"
#include "util/util_state.h"

#include "base/text.h"
#include "dao/dao.h"
#include "dao/layer_state.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::message_box;

constexpr const char* kRemoteFailed = "An error occurred while updating the remote electrodes: ";

constexpr std::array<const char*, 7> kCaptions = {
    "Fix Pole Tx C2 -> C1",       "Fix Pole Tx C1 -> C2",       "Fix Pole Tx swap C1 and C2",
    "Enter fixed C2 coordinates", "Enter fixed Tx Line number", "Fix Pole Rx P2 -> P1",
    "Fix Pole Rx P1 -> P2"};

std::string upper_trimmed(std::string_view text) {
  return kestrine::base::ascii_upper(kestrine::base::trim_white(text));
}

void text_field(size_t i, const char* label, const char* help) {
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_field_type[i] = 1;
  t.edit_field_label[i] = label;
  t.edit_field_info[i] = help;
  t.edit_field_text[i].clear();
  t.edit_field_value[i] = 0;
  t.edit_field_min[i] = t.edit_field_max[i] = -99999;
  t.edit_field_allow_blank[i] = 0;
}

// The dialog of items 3 and 4 and the checks of its label; false when cancelled or
// refused.
bool ask_remote(int32_t Index, dbmaint::RemoteElectrode& remote) {
  commands::EditFieldTable& t = commands::edit_field_table();
  if (Index == 3) {
    t.edit_dialog_title = "Remote Tx Electrode Location";
    t.edit_field_count = 2;
    text_field(0, "Remote Tx Line Number",
               "Specify the line number of the remote (should have the same suffix as the Tx "
               "line number for the moving electrode)");
    text_field(1, "Remote Tx Electrode station", "Set the along-line coordinate for the electrode");
    t.edit_field_type[1] = 0;
    t.edit_field_text[1] = "0";
  } else {
    t.edit_dialog_title = "Remote Tx line number";
    t.edit_field_count = 1;
    text_field(0, "New Tx Line Number",
               "Specify the line number of the Transmitter (including the suffix)");
  }
  util::UtilState& u = util::util_state();
  u.dialog_mode = 0;
  u.dialog_cancelled = 0;
  commands::show_edit_data_dialog();
  if (u.dialog_cancelled == -1) return false;
  remote.label = upper_trimmed(t.edit_field_text[0]);
  switch (dbmaint::read_line_label(remote.label, false, remote.number)) {
    case dbmaint::LabelFault::no_suffix:
      message_box("The line number must end with N,S,E or W");
      return false;
    case dbmaint::LabelFault::not_numeric:
      message_box("The line number must be numeric");
      return false;
    case dbmaint::LabelFault::none:
      break;
  }
  if (Index == 3) {
    // The typed text keeps every digit of the station.
    const std::optional<double> typed = dao::parse_number(t.edit_field_text[1]);
    remote.station = typed ? *typed : t.edit_field_value[1];
  }
  return true;
}

}  // namespace

void menu_fix_c2(int32_t Index, const commands::NodeCommandServices& services,
                 const commands::SurveyTreeServices& tree_services) {
  if (Index < 0 || Index >= static_cast<int32_t>(kCaptions.size())) return;
  if (util::util_state().program_busy || commands::survey_tree_busy()) return;
  dbmaint::RemoteElectrode remote;
  if ((Index == 3 || Index == 4) && !ask_remote(Index, remote)) return;
  if (!commands::end_working_copy()) return;
  kestrine::progress::BusyScope busy;
  commands::NodeCommandsState& state = commands::node_commands_state();
  const bool done = commands::run_in_transaction(kRemoteFailed, [&](dao::Database& db) {
    for (const std::string& sql : dbmaint::remote_electrode_statements(Index, remote)) {
      kestrine::dao::layer_state().current_sql = sql;
      db.Execute(sql);
    }
    if (Index == 2) geometry::recalc_pseudodepth(db::survey_database(), "");
    db::append_audit_record("Readings Data Table", commands::audit_user(),
                            Index == 3 ? "New Remote Tx location: " + remote.label + " " +
                                             dbmaint::statement_number(remote.station)
                                       : std::string(kCaptions[static_cast<size_t>(Index)]));
    // Electrode positions first: the resistivities are computed from them.
    services.update_plot_points();
    if (state.tree == nullptr) throw std::logic_error("The survey tree is not available");
    // The fix reaches readings of every node, checked in the tree or not.
    commands::recalculate_node_readings(*state.tree, 1, commands::recalc_action::ResistivityLocal,
                                        "", commands::NodeWalk::AllChildren);
  });
  if (!done) {
    commands::reopen_shared_recordsets();
    return;
  }
  commands::reload_survey_tree(0, tree_services);
  message_box("Remote Coordinates have been updated");
}

}  // namespace orvex::mainwin
