#include "thresholds/threshold_menu.h"

#include "commands/edit_field_table.h"
#include "commands/node_command_support.h"
#include "commands/node_commands_state.h"
#include "commands/quality_commands_state.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "thresholds/saved_flag_sets.h"
#include "thresholds/threshold_rules.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::thresholds {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::message_box;

const commands::SurveyTreeView& survey_tree() {
  const commands::SurveyTreeView* tree = commands::node_commands_state().tree;
  if (tree == nullptr) throw std::logic_error("The survey tree is not available");
  return *tree;
}

// The rule's procedure; the caller owns the transaction.
void call_procedure(const RuleRequest& r, int32_t node, long& changed, int32_t& status) {
  const commands::SurveyTreeView& tree = survey_tree();
  int32_t count = 0;
  int32_t ierr = 0;
  switch (r.work) {
    case RuleWork::Condition:
      assign_node_thresholds(tree, node, r.flag, r.condition, r.test, count, ierr);
      break;
    case RuleWork::Angle:
      apply_angle_thresholds(tree, node, 0, r.flag, r.value, r.test, count, ierr);
      break;
    case RuleWork::Distance:
      apply_distance_threshold(tree, node, r.coordinates, r.flag, r.value, r.distance_test, r.test,
                               count, ierr);
      break;
    case RuleWork::Reciprocal:
      try {
        apply_reciprocal_thresholds(r.reciprocal_mode, tree, node, r.flag, r.value, r.test, count);
      } catch (const std::exception&) {
        ierr = -1;
      }
      break;
    case RuleWork::Coupling:
      apply_coupling_threshold(tree, node, r.coordinates, r.flag, r.value, r.test, count, ierr);
      break;
  }
  changed = count;
  status = ierr < 0 ? -1 : 0;
}

long reading_count(dao::Database& db) {
  dao::Recordset rs =
      db.OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table]", dao::RecordsetType::Snapshot);
  return rs.Fields(0).value().as_long();
}

// Saves the flags of every reading as "Pre-threshold"; false when the set could not be
// stored (its error has been shown). The old set is removed first, so that a save that
// fails cannot leave it looking like the new one; the caller's rollback brings it back.
bool save_snapshot(dao::Database& db) {
  const std::vector<dao::Value> name{dao::Value(std::string(kPreThresholdSet))};
  db.Execute("DELETE * FROM [Saved Data Flags] WHERE Name = ?", name);
  store_database_flags(flag_set_mode::SavePreThreshold);
  dao::Recordset rs = db.OpenRecordset("SELECT COUNT(*) FROM [Saved Data Flags] WHERE Name = ?",
                                       dao::RecordsetType::Snapshot, name);
  // With no readings there is nothing to keep, and nothing a rule can change.
  return rs.Fields(0).value().as_long() > 0 || reading_count(db) == 0;
}

}  // namespace

RuleOutcome run_threshold_rule(const RuleRequest& request, int32_t node) {
  RuleOutcome outcome;
  dao::Database& db = db::survey_database().database;
  std::optional<dao::Transaction> transaction;
  try {
    transaction.emplace(db);
  } catch (const std::exception&) {
    outcome.status = -1;
    return outcome;
  }
  bool keep = false;
  try {
    if (request.test || save_snapshot(db)) {
      call_procedure(request, node, outcome.changed, outcome.status);
      keep = outcome.status >= 0 && !request.test && outcome.changed > 0;
    } else {
      outcome.status = -1;
    }
  } catch (const std::exception&) {
    outcome.status = -1;
  }
  try {
    if (keep)
      transaction->commit();
    else
      transaction->rollback();
  } catch (const std::exception&) {
    outcome.status = -1;
  }
  // The shared recordsets see the rows as they now stand.
  if (!keep) {
    commands::reopen_shared_recordsets();
    db::SurveyDatabase& survey = db::survey_database();
    if (survey.saved_flags.open) {
      db::close_table_recordset(survey.saved_flags);
      db::open_table_recordset(survey, survey.saved_flags, "SELECT * FROM [Saved Data Flags]");
    }
  }
  return outcome;
}

namespace {

void threshold_command(int32_t index, const commands::NodeCommandServices& services) {
  if (util::util_state().program_busy) return;
  // A working copy that could not be written back would later overwrite what the rule
  // changed: the command stops (the failure has been shown).
  if (!commands::end_working_copy()) return;
  view::ViewState& display = view::view_state();
  if (index == 0) {
    store_database_flags(flag_set_mode::RestorePreThreshold);
    commands::enable_threshold_undo(false);
    return;
  }
  if (display.current_node <= 0) return;
  if ((index == 17 || index == 18) && display.display_survey_type < 0) {
    message_box("This option is only available when a data line is selected");
    return;
  }

  commands::EditFieldTable& table = commands::edit_field_table();
  prepare_threshold_prompt(index, table);
  util::UtilState& u = util::util_state();
  u.dialog_mode = 0;
  u.dialog_cancelled = 0;
  commands::show_edit_data_dialog();
  if (u.dialog_cancelled == -1) return;
  const RuleRequest request = read_threshold_answers(index, table);
  if (!request.refusal.empty()) {
    message_box(request.refusal);
    return;
  }

  const int32_t node = display.current_node;
  RuleOutcome outcome;
  {
    kestrine::progress::BusyScope busy;
    outcome = run_threshold_rule(request, node);
  }
  if (outcome.status < 0) {
    // Everything was rolled back: only the error is shown.
    message_box("There was an error applying the threshold");
  } else if (!request.test) {
    db::append_audit_record("Readings Data Table", commands::audit_user(),
                            threshold_audit_text(index, request, outcome.changed));
  }
  services.redisplay_node(node);
  if (outcome.status < 0) return;
  message_box(threshold_result_text(index, request, outcome.changed));
  if (!request.test && outcome.changed > 0) commands::enable_threshold_undo(true);
}

}  // namespace

void menu_threshold_value(int32_t index, const commands::NodeCommandServices& services) {
  if (index < 0 || index > kThresholdRuleCount) return;
  try {
    threshold_command(index, services);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while thresholding the data: ", e);
  }
}

}  // namespace orvex::thresholds
