// The menu commands of the unit conversions of current, primary voltage and its spread
// over the readings that match the display selection, and "Fix depths".
#include "mainwin/database/database_fixes.h"

#include "commands/node_command_support.h"
#include "commands/node_commands_state.h"
#include "commands/node_recalculation.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/fixes/unit_conversion_fix.h"
#include "display/readings/display_query.h"
#include "geometry/pseudosection/pseudodepth.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/print_numbers.h"
#include "util/parsing/text_tokens.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "dao/layer_state.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <array>
#include <exception>
#include <stdexcept>
#include <string>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::message_box;

constexpr const char* kConvertFailed = "An error occurred while converting the values: ";
constexpr int32_t kZongeSem = dbmaint::kUnitConversionZongeSem;
constexpr int32_t kScaleVp = dbmaint::kUnitConversionScaleVp;

constexpr std::array<const char*, 7> kCaptions = {"Convert Tx I from A to mA (multiply by 1000)",
                                                  "Convert Tx I from uA to mA (divide by 1000)",
                                                  "Convert TxI,Vp from A,V to mA,mV",
                                                  "Convert Zonge SEM values",
                                                  "Convert Vp from V to mV",
                                                  "Convert Vp from mV to V",
                                                  "Scale Vp values"};

// The multiplier of "Scale Vp values"; false when the command must end.
bool ask_multiplier(double& multiplier) {
  const std::optional<std::string> answer =
      kestrine::prompt::input_box("Enter the scale value to apply to the Vp", "Scale Vp", "1");
  if (!answer || answer->empty()) return false;
  std::string rest = *answer;
  const std::string token = util::next_token(rest);
  if (!util::is_numeric(token)) {
    message_box("The multiplier must be numeric");
    return false;
  }
  multiplier = util::locale_number(token).value_or(0);
  if (multiplier == 0) {
    message_box("The multiplier must be non-zero");
    return false;
  }
  return true;
}

// Dividing by the square root of the repeat count twice would be wrong: a second run is
// confirmed first. The audit table keeps the earlier runs.
bool sem_conversion_confirmed() {
  long earlier = 0;
  try {
    dao::Recordset rs = db::survey_database().database.OpenRecordset(
        "SELECT COUNT(*) FROM [Audit Table] WHERE Action = ?", dao::RecordsetType::Snapshot,
        {dao::Value(std::string(kCaptions[kZongeSem]))});
    earlier = rs.Fields(0).value().as_long();
  } catch (const std::exception&) {
    earlier = 0;  // a database without an audit table has no record of a run
  }
  if (earlier == 0) return true;
  return message_box(
             "The Zonge SEM values of this database have already been converted. Do you "
             "want to divide the SD values by the square root of the repeat count again?",
             {}, kestrine::prompt::Buttons::YesNo) == kestrine::prompt::Answer::Yes;
}

// The node on display is shown again, with a new working copy from the stored rows.
void show_data_again(int32_t node, const commands::NodeCommandServices& services) {
  if (node < 1) return;
  services.redisplay_node(node);
}

}  // namespace

void menu_fix_TxI(int32_t Index, const commands::NodeCommandServices& services) {
  if (Index < 0 || Index >= static_cast<int32_t>(kCaptions.size())) return;
  if (util::util_state().program_busy || commands::survey_tree_busy()) return;
  double multiplier = 1;
  if (Index == kScaleVp && !ask_multiplier(multiplier)) return;
  if (Index == kZongeSem && !sem_conversion_confirmed()) return;
  const int32_t node = view::view_state().current_node;
  if (!commands::end_working_copy()) return;
  std::string sel;
  display::build_display_data_query(sel);
  commands::NodeCommandsState& state = commands::node_commands_state();
  bool done = false;
  {
    kestrine::progress::BusyScope busy;
    done = commands::run_in_transaction(kConvertFailed, [&](dao::Database& db) {
      const std::string sql = dbmaint::unit_conversion_statement(Index, multiplier, sel);
      kestrine::dao::layer_state().current_sql = sql;
      db.Execute(sql);
      db::append_audit_record(
          "Readings Data Table", commands::audit_user(),
          Index == kScaleVp ? "Primary Voltage scaled by: " + util::general_number_text(multiplier)
                            : std::string(kCaptions[static_cast<size_t>(Index)]));
      // The spread takes no part in the resistivities.
      if (Index == kZongeSem) return;
      if (state.tree == nullptr) throw std::logic_error("The survey tree is not available");
      // The selection reaches readings of every node, checked in the tree or not.
      commands::recalculate_node_readings(*state.tree, 1, commands::recalc_action::ResistivityLocal,
                                          sel, commands::NodeWalk::AllChildren);
    });
  }
  if (!done) commands::reopen_shared_recordsets();
  show_data_again(node, services);
  if (done) message_box("Values have been updated");
}

void menu_fix_depths(const commands::NodeCommandServices& services) {
  if (util::util_state().program_busy || commands::survey_tree_busy()) return;
  const int32_t node = view::view_state().current_node;
  if (!commands::end_working_copy()) return;
  bool done = false;
  {
    kestrine::progress::BusyScope busy;
    done = commands::run_in_transaction(
        "An error occurred while updating the depths: ", [](dao::Database&) {
          geometry::recalc_pseudodepth(db::survey_database(), "");
          db::append_audit_record("Readings Data Table", commands::audit_user(),
                                  "Pseudodepths updated");
        });
  }
  if (!done) commands::reopen_shared_recordsets();
  show_data_again(node, services);
  if (done) message_box("The depths have been updated");
}

}  // namespace orvex::mainwin
