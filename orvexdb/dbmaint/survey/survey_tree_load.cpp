#include "dbmaint/survey/survey_tree_load.h"

#include "db/db_helpers.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <exception>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::Value;

struct NodeRow {
  int32_t id = 0;
  int32_t owner = 0;
  std::string name;
  bool use_data = false;
};

// The largest ID of the table, 0 when it has no row.
int32_t largest_node_id(kestrine::dao::Database& database) {
  Recordset rs = db::open_kept(database, "SELECT MAX(ID) AS Max FROM [Survey Structure]");
  if (rs.IsBOF() && rs.IsEOF()) return 0;
  const Value max = rs.Fields("Max").value();
  return max.is_null() ? 0 : max.as_long();
}

// Every row in "ORDER BY Owner,Name" order; a Null in a column read raises.
std::vector<NodeRow> read_node_rows(kestrine::dao::Database& database) {
  Recordset rs = db::open_kept(database, "SELECT * FROM [Survey Structure] ORDER BY Owner,Name");
  std::vector<NodeRow> rows;
  if (rs.IsBOF() && rs.IsEOF()) return rows;
  rs.MoveLast();
  rows.reserve(static_cast<std::size_t>(rs.RecordCount()));
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
    rows.push_back({rs.Fields("ID").value().as_long(), rs.Fields("Owner").value().as_long(),
                    rs.Fields("Name").value().as_text(), rs.Fields("UseData").value().as_bool()});
  return rows;
}

// Adds the rows pass by pass: a row waits until its owner is in the tree. Returns false
// when a pass adds nothing while rows remain (their owners can never arrive).
bool add_nodes_by_passes(const std::vector<NodeRow>& rows, SurveyTreeControl& tree) {
  // Keyed by ID rather than one flag per possible ID: IDs come from the file and may be
  // anywhere in the 32-bit range.
  std::unordered_set<int32_t> in_tree;
  in_tree.reserve(rows.size());
  std::size_t added = 0;
  while (added < rows.size()) {
    std::size_t added_in_pass = 0;
    for (const NodeRow& row : rows) {
      if (in_tree.contains(row.id)) continue;
      int handle = 0;
      if (row.owner == 0) {
        handle = tree.AddNode(0, SurveyTreeControl::rLast, survey_node_key(row.id), row.name);
      } else if (in_tree.contains(row.owner)) {
        const int owner = tree.GetKeyNode(survey_node_key(row.owner));
        const int relation =
            tree.NodeChildren(owner) == 0 ? SurveyTreeControl::rfirst : SurveyTreeControl::rLast;
        handle = tree.AddNode(owner, relation, survey_node_key(row.id), row.name);
      } else {
        continue;
      }
      in_tree.insert(row.id);
      ++added;
      ++added_in_pass;
      tree.setNodeChecked(handle, row.use_data);
      tree.EnsureVisible(handle);
    }
    if (added_in_pass == 0) return false;
  }
  return true;
}

}  // namespace

void load_survey_structure(db::SurveyDatabase& survey, SurveyTreeControl& tree, int32_t& status) {
  try {
    if (largest_node_id(survey.database) <= 0) {
      kestrine::prompt::message_box(
          "There is a problem with the database structure as no nodes were located");
      status = -1;
      return;
    }
    tree.Clear();
    const std::vector<NodeRow> rows = read_node_rows(survey.database);
    if (!add_nodes_by_passes(rows, tree)) {
      kestrine::prompt::message_box(
          "There is a problem with the database structure as some nodes appear to be orphans");
      status = -1;
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error("There was an error with the database structure: ", e);
    status = -1;
  }
}

void update_node_data_counts() {
  db::SurveyDatabase& survey = db::survey_database();
  // One commit for the whole recount.
  kestrine::dao::BulkWrite scope(survey.database);
  db::execute_kept(survey.database, "UPDATE [Survey Structure] SET NumData = 0");
  Recordset counts = db::open_kept(survey.database,
                                   "SELECT DISTINCTROW [Readings Data Table].Owner, Count(*) AS "
                                   "Num From [Readings Data Table] GROUP BY "
                                   "[Readings Data Table].Owner;");
  if (counts.IsBOF() && counts.IsEOF()) return;
  Recordset& nodes = survey.structure.rs;
  for (counts.MoveFirst(); !counts.IsEOF(); counts.MoveNext()) {
    const Value owner = counts.Fields("Owner").value();
    // Readings without an owner belong to no node.
    if (owner.is_null()) continue;
    nodes.FindFirst("ID = ?", {Value(owner.as_long())});
    if (nodes.NoMatch()) continue;
    nodes.Edit();
    nodes.Fields("NumData") = Value(counts.Fields("Num").value().as_long());
    nodes.Update();
  }
}

}  // namespace orvex::dbmaint
