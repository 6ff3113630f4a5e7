#include "commands/node_command_support.h"

#include "commands/survey_tree_services.h"
#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "display/display_refresh.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "errors/error_report.h"
#include "progress/progress.h"

#include <exception>
#include <set>

namespace orvex::commands {

namespace dao = kestrine::dao;

bool survey_tree_busy() { return display::display_state().node_display_busy; }

int32_t tree_node_id(const processing::NodeTree& tree, int32_t node) {
  if (node < 1 || node > tree.NodeCount()) return 0;
  return processing::node_id_of_key(tree.GetNodeKey(node));
}

bool end_working_copy() {
  db::close_current_reading_dataset();
  // A copy that could not be written back is kept whole, with its edits.
  return !db::current_reading_dataset().is_open;
}

std::vector<int32_t> subtree_node_ids(dao::Database& db, int32_t node_id) {
  std::vector<int32_t> ids{node_id};
  std::set<int32_t> seen{node_id};
  for (size_t i = 0; i < ids.size(); ++i) {
    auto rs = db.OpenRecordset("SELECT ID FROM [Survey Structure] WHERE Owner = ? ORDER BY ID",
                               dao::RecordsetType::Snapshot, {dao::Value(ids[i])});
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const int32_t child = rs.Fields(0).value().as_long();
      if (seen.insert(child).second) ids.push_back(child);
    }
  }
  return ids;
}

bool run_in_transaction(std::string_view lead, const std::function<void(dao::Database&)>& work) {
  dao::Database& db = db::survey_database().database;
  try {
    dao::Transaction transaction(db);
    work(db);
    transaction.commit();
    return true;
  } catch (const std::exception& e) {
    kestrine::errors::show_error(lead, e);
    return false;
  }
}

void reopen_shared_recordsets() {
  db::SurveyDatabase& survey = db::survey_database();
  try {
    db::close_table_recordset(survey.structure);
    db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
    db::close_table_recordset(survey.data_files);
    db::open_table_recordset(survey, survey.data_files, "SELECT * FROM [Survey Data Files]");
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while opening the survey tables: ", e);
  }
  db::reopen_readings_recordset();
}

void reload_survey_tree(int32_t show, const SurveyTreeServices& services) {
  kestrine::progress::BusyScope busy;
  int32_t status = 0;
  // The window loads its tree control, as in the display reset.
  auto& load_tree = display::node_display_state().services.load_survey_tree;
  if (load_tree) load_tree(status);
  reopen_shared_recordsets();
  try {
    dbmaint::update_node_data_counts();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while counting the node readings: ", e);
  }
  view::ViewState& s = view::view_state();
  s.current_node = -1;
  const int32_t node =
      show > 0 ? show : display::find_node_with_data(display::NodeSearchFailure::GivesMinusOne);
  if (node < 1) return;
  services.display_node(node, false, status);
  auto& highlight = display::node_display_state().services.highlight_node;
  if (highlight && s.current_node > 0) highlight(s.current_node);
}

std::string audit_user() { return util::util_state().user_name; }

}  // namespace orvex::commands
