#include "mainwin/node_commands/line_merge.h"

#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "view/view_state.h"

#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <exception>
#include <string>
#include <vector>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::message_box;

constexpr const char* kMergeFailed = "An error occurred while merging the lines: ";

struct Child {
  int32_t id;
  bool has_line = false;
  double line = 0;
};

std::vector<Child> children_of(dao::Database& db, int32_t owner) {
  std::vector<Child> children;
  auto rs =
      db.OpenRecordset("SELECT ID, LineNumber FROM [Survey Structure] WHERE Owner = ? ORDER BY ID",
                       dao::RecordsetType::Snapshot, {dao::Value(owner)});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const dao::Value line = rs.Fields(1).value();
    children.push_back(
        {rs.Fields(0).value().as_long(), !line.is_null(), line.is_null() ? 0.0 : line.as_double()});
  }
  return children;
}

// The first other child whose line number is the child's, within the precision of a
// stored single; 0 when none. Children without a line number never match.
int32_t matching_child(dao::Database& db, int32_t owner, const Child& child) {
  auto rs = db.OpenRecordset(
      "SELECT ID FROM [Survey Structure] WHERE Owner = ? AND ABS(LineNumber - ?) < 1e-4 AND "
      "ID <> ? ORDER BY ID",
      dao::RecordsetType::Snapshot,
      {dao::Value(owner), dao::Value(child.line), dao::Value(child.id)});
  return rs.IsEOF() ? 0 : rs.Fields(0).value().as_long();
}

bool node_exists(dao::Database& db, int32_t id) {
  auto rs = db.OpenRecordset("SELECT ID FROM [Survey Structure] WHERE ID = ?",
                             dao::RecordsetType::Snapshot, {dao::Value(id)});
  return !rs.IsEOF();
}

}  // namespace

void menu_merge_lines(const processing::NodeTree& tree) {
  const view::ViewState& s = view::view_state();
  if (commands::survey_tree_busy() || s.current_node <= 1) return;
  const int32_t node = commands::tree_node_id(tree, s.current_node);
  if (node <= 1) return;
  dao::Database& db = db::survey_database().database;
  try {
    if (!node_exists(db, node)) return;
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kMergeFailed, e);
    return;
  }
  if (!commands::end_working_copy()) return;

  enum class Outcome { no_children, no_pairs, merged } outcome = Outcome::no_pairs;
  const bool done = commands::run_in_transaction(kMergeFailed, [&](dao::Database& database) {
    bool merged = false;
    for (;;) {
      const std::vector<Child> children = children_of(database, node);
      if (children.empty()) {
        outcome = Outcome::no_children;
        return;
      }
      int32_t survivor = 0, absorbed = 0;
      for (const Child& child : children) {
        if (!child.has_line) continue;
        absorbed = matching_child(database, node, child);
        if (absorbed > 0) {
          survivor = child.id;
          break;
        }
      }
      if (absorbed == 0) break;
      const std::string to = std::to_string(survivor), from = std::to_string(absorbed);
      database.Execute("UPDATE [Readings Data Table] SET Owner = " + to + " WHERE Owner = " + from);
      // Nodes below the merged one move with it, so no subtree loses its owner.
      database.Execute("UPDATE [Survey Structure] SET Owner = " + to + " WHERE Owner = " + from);
      database.Execute("DELETE * FROM [Survey Structure] WHERE ID = " + from);
      merged = true;
    }
    outcome = merged ? Outcome::merged : Outcome::no_pairs;
    if (merged)
      db::append_audit_record("Readings Data Table", commands::audit_user(), "Lines merged");
  });
  if (!done) {
    commands::reopen_shared_recordsets();
    return;
  }
  switch (outcome) {
    case Outcome::no_children:
      message_box("The specified node does not have any child nodes to merge");
      return;
    case Outcome::no_pairs:
      message_box("No nodes with matching line numbers were found");
      return;
    case Outcome::merged:
      commands::reload_survey_tree();
      message_box("The nodes have been merged");
      return;
  }
}

}  // namespace orvex::mainwin
