#include "mainwin/node_commands/default_errors.h"

#include "commands/node_commands_state.h"
#include "commands/node_recalculation.h"
#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "util/numbers/number_format.h"
#include "util/runtime/program_preferences.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <cmath>
#include <exception>
#include <string>

namespace orvex::mainwin {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

// Values at or below this are the missing-data marker, not data.
constexpr double kMissingLimit = -9990;

bool present(const Value& v) { return !v.is_null() && v.as_double() > kMissingLimit; }

void assign_row_errors(Recordset& rs, const util::ProgramPreferences& p) {
  bool formed = false;
  double error = 0;
  if (p.res_error_method == 1) {
    const Value rho = rs.Fields("ApparentResistivity").value();
    if (present(rho)) {
      error = std::fabs(rho.as_double()) * p.res_error_percent / 100.0 + p.res_error_floor;
      formed = true;
    }
  } else {
    const Value vp = rs.Fields("PrimaryVoltage").value();
    const Value current = rs.Fields("TransmitterCurrent").value();
    if (present(vp) && !current.is_null() && current.as_double() > 0) {
      const double k = commands::stored_geometric_factor(rs, commands::uses_map_positions(rs, 0));
      if (std::fabs(k) != 0) {
        error = (std::fabs(vp.as_double()) * p.vp_error_percent / 100.0 + p.vp_error_floor) /
                current.as_double() / std::fabs(k);
        formed = true;
      }
    }
  }
  if (formed) {
    rs.Edit();
    rs.Fields("ApparentResistivityError") = Value(static_cast<float>(error));
    rs.Update();
  }
  const Value mx = rs.Fields("Mx").value();
  if (present(mx)) {
    rs.Edit();
    rs.Fields("MxError") = Value(static_cast<float>(
        std::fabs(mx.as_double()) * p.mx_error_percent / 100.0 + p.mx_error_floor));
    rs.Update();
  }
}

void handle_leaf(const commands::SurveyTreeView& tree, int32_t leaf) {
  const int32_t node_id = commands::tree_node_id(tree, leaf);
  kestrine::dao::Database& db = db::survey_database().database;
  const util::ProgramPreferences& p = util::program_preferences();
  Recordset rs = db::open_kept(
      db, "SELECT * FROM [Readings Data Table] WHERE Owner = " + std::to_string(node_id));
  for (; !rs.IsEOF(); rs.MoveNext()) assign_row_errors(rs, p);
  rs.Close();
  commands::stamp_node_revised(node_id);
}

std::string setting(float value) { return util::format_pattern(value, "0.0"); }

}  // namespace

void assign_node_errors(const commands::SurveyTreeView& tree, int32_t inode, int32_t& ierr,
                        std::string* error) {
  kestrine::dao::Database& db = db::survey_database().database;
  ierr = 0;
  bool began = false;
  try {
    kestrine::dao::Transaction transaction(db);
    began = true;
    commands::walk_tree_leaves(tree, inode, commands::NodeWalk::AllChildren,
                               [&](int32_t leaf) { handle_leaf(tree, leaf); });
    transaction.commit();
  } catch (const std::exception& e) {
    // Rolled back as the transaction ended; the readings list follows the rows.
    if (began)
      kestrine::debuglog::ignore_failure("the first error is the one to report",
                                         [] { db::reopen_readings_recordset(); });
    ierr = -1;
    if (error) *error = kestrine::errors::error_info(e).description;
  }
}

std::string default_errors_audit_text() {
  const util::ProgramPreferences& p = util::program_preferences();
  return "Inversion errors assigned: ResMeth " + util::format_pattern(p.res_error_method, "0") +
         " Res% " + setting(p.res_error_percent) + " ResFloor " + setting(p.res_error_floor) +
         " VP% " + setting(p.vp_error_percent) + " VPFloor " + setting(p.vp_error_floor) + " Mx% " +
         setting(p.mx_error_percent) + " MxFloor " + setting(p.mx_error_floor);
}

void menu_assign_node_errors(const commands::NodeCommandServices& services) {
  view::ViewState& display = view::view_state();
  if (util::util_state().program_busy || display.current_node <= 0) return;
  const util::ProgramPreferences& p = util::program_preferences();
  using kestrine::prompt::message_box;
  if (p.res_error_method == 1 && p.res_error_percent == 0 && p.res_error_floor == 0) {
    message_box("The resistivity errors have not been specified");
    return;
  }
  if (p.res_error_method != 1 && p.vp_error_percent == 0 && p.vp_error_floor == 0) {
    message_box("The voltage errors have not been specified");
    return;
  }
  if (p.mx_error_percent == 0 && p.mx_error_floor == 0) {
    message_box("The Mx errors have not been specified");
    return;
  }
  db::store_current_reading_dataset();
  const int32_t node = display.current_node;
  commands::NodeCommandsState& s = commands::node_commands_state();
  int32_t ierr = 0;
  std::string error;
  {
    kestrine::progress::BusyScope busy;
    if (s.tree == nullptr) {
      ierr = -1;
      error = "The survey tree is not available";
    } else {
      assign_node_errors(*s.tree, node, ierr, &error);
    }
  }
  if (ierr != 0) {
    // Nothing was changed: the walk was rolled back as a whole.
    message_box("An error occurred while assigning the data errors: " + error);
    return;
  }
  db::append_audit_record("Readings Data Table", util::util_state().user_name,
                          default_errors_audit_text());
  services.reload_node(node);
  message_box("The data errors have been assigned");
}

}  // namespace orvex::mainwin
