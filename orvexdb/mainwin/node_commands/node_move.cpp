#include "mainwin/node_commands/node_move.h"

#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "processing/nodes/node_creation.h"
#include "view/view_state.h"

#include "errors/error_report.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::message_box;

constexpr const char* kMoveFailed = "An error occurred while moving the node: ";

struct NodeRow {
  int32_t id = 0;
  std::string name;
};

std::optional<NodeRow> node_row(dao::Database& db, int32_t id) {
  auto rs = db.OpenRecordset("SELECT ID, Name FROM [Survey Structure] WHERE ID = ?",
                             dao::RecordsetType::Snapshot, {dao::Value(id)});
  if (rs.IsEOF()) return std::nullopt;
  const dao::Value name = rs.Fields(1).value();
  return NodeRow{id, name.is_null() ? "" : name.as_text()};
}

std::vector<NodeRow> child_rows(dao::Database& db, int32_t owner) {
  std::vector<NodeRow> rows;
  auto rs = db.OpenRecordset("SELECT ID, Name FROM [Survey Structure] WHERE Owner = ? ORDER BY ID",
                             dao::RecordsetType::Snapshot, {dao::Value(owner)});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const dao::Value name = rs.Fields(1).value();
    rows.push_back({rs.Fields(0).value().as_long(), name.is_null() ? "" : name.as_text()});
  }
  return rows;
}

// The child of `owner` named `name` other than `except`; 0 when there is none. The name
// is bound, so quotes in it are matched as they stand.
int32_t namesake(dao::Database& db, int32_t owner, const std::string& name, int32_t except) {
  auto rs = db.OpenRecordset(
      "SELECT ID FROM [Survey Structure] WHERE Name = ? AND Owner = ? AND ID <> ? ORDER BY ID",
      dao::RecordsetType::Snapshot, {dao::Value(name), dao::Value(owner), dao::Value(except)});
  return rs.IsEOF() ? 0 : rs.Fields(0).value().as_long();
}

bool owns_readings(dao::Database& db, int32_t id) {
  auto rs = db.OpenRecordset("SELECT NumData FROM [Survey Structure] WHERE ID = ?",
                             dao::RecordsetType::Snapshot, {dao::Value(id)});
  if (!rs.IsEOF()) {
    const dao::Value count = rs.Fields(0).value();
    if (!count.is_null() && count.as_long() > 0) return true;
  }
  // NumData can lag behind the readings; the readings themselves decide as well.
  auto readings =
      db.OpenRecordset("SELECT TOP 1 ReadingID FROM [Readings Data Table] WHERE Owner = ?",
                       dao::RecordsetType::Snapshot, {dao::Value(id)});
  return !readings.IsEOF();
}

bool inside_subtree(dao::Database& db, int32_t top, int32_t id) {
  const std::vector<int32_t> ids = commands::subtree_node_ids(db, top);
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void merge_into(dao::Database& db, int32_t node_id, int32_t to_id) {
  const std::vector<NodeRow> children = child_rows(db, node_id);
  if (children.empty()) {
    db.Execute("UPDATE [Readings Data Table] SET Owner = " + std::to_string(to_id) +
               " WHERE Owner = " + std::to_string(node_id));
    db.Execute("DELETE * FROM [Survey Structure] WHERE ID = " + std::to_string(node_id));
    return;
  }
  for (const NodeRow& child : children) {
    const int32_t same = namesake(db, to_id, child.name, child.id);
    if (same > 0) {
      merge_into(db, child.id, same);
    } else {
      db.Execute("UPDATE [Survey Structure] SET Owner = " + std::to_string(to_id) +
                 " WHERE ID = " + std::to_string(child.id));
    }
  }
}

}  // namespace

void menu_create_node(const commands::SurveyTreeServices& services) {
  if (commands::survey_tree_busy()) return;
  try {
    if (processing::select_or_create_node(1) < 0) return;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while creating the node: ", e);
    return;
  }
  commands::reload_survey_tree(1, services);
}

void move_node_rows(dao::Database& db, int32_t node_id, int32_t to_id) {
  const std::optional<NodeRow> moved = node_row(db, node_id);
  if (!moved) return;
  const int32_t same = namesake(db, to_id, moved->name, node_id);
  if (same == 0) {
    db.Execute("UPDATE [Survey Structure] SET Owner = " + std::to_string(to_id) +
               " WHERE ID = " + std::to_string(node_id));
    return;
  }
  db.Execute("DELETE * FROM [Survey Structure] WHERE ID = " + std::to_string(node_id));
  db.Execute("UPDATE [Survey Structure] SET Owner = " + std::to_string(same) +
             " WHERE Owner = " + std::to_string(node_id));
  db.Execute("UPDATE [Readings Data Table] SET Owner = " + std::to_string(same) +
             " WHERE Owner = " + std::to_string(node_id));
}

void menu_move_node(commands::SurveyTreeView& tree, int32_t item) {
  view::ViewState& s = view::view_state();
  if (commands::survey_tree_busy() || s.current_node <= 1) return;
  const int32_t n = tree_node_id(tree, s.current_node);
  if (n <= 1) return;
  dao::Database& db = db::survey_database().database;
  int32_t destination = -1;
  try {
    if (item == kMoveChildNodes && child_rows(db, n).empty()) return;
    destination = processing::select_or_create_node(0);
    if (destination < 0 || destination == n) return;
    if (!node_row(db, destination)) return;
    if (owns_readings(db, destination)) {
      message_box("You cannot move the current node to this location as it is a data node");
      return;
    }
    // Under itself or its own children the moved nodes would leave the tree.
    if (inside_subtree(db, n, destination)) {
      message_box("You cannot move the current node to a location below itself");
      return;
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kMoveFailed, e);
    return;
  }
  if (!commands::end_working_copy()) return;
  db::close_table_recordset(db::survey_database().structure);
  const bool done = commands::run_in_transaction(kMoveFailed, [&](dao::Database& database) {
    if (item == kMoveChildNodes) {
      for (const NodeRow& child : child_rows(database, n)) {
        // A namesake that is the node itself would hand the child straight back.
        const int32_t same = namesake(database, destination, child.name, child.id);
        if (same == n)
          database.Execute("UPDATE [Survey Structure] SET Owner = " + std::to_string(destination) +
                           " WHERE ID = " + std::to_string(child.id));
        else
          move_node_rows(database, child.id, destination);
      }
    } else {
      move_node_rows(database, n, destination);
    }
    db::append_audit_record("Readings Data Table", commands::audit_user(), "Node moved");
  });
  // A failed move was rolled back and shown; the tree is shown as the database holds it.
  (void)done;
  commands::reopen_shared_recordsets();
  commands::reload_survey_tree();
}

bool move_node(const processing::NodeTree& tree, int32_t iAct, int32_t inode, int32_t toNode) {
  (void)iAct;
  const int32_t id = commands::tree_node_id(tree, inode);
  if (id < 1 || toNode < 1) return false;
  bool refused = false;
  const bool done = commands::run_in_transaction(kMoveFailed, [&](dao::Database& database) {
    if (inside_subtree(database, id, toNode)) {
      refused = true;
      return;
    }
    merge_into(database, id, toNode);
  });
  return done && !refused;
}

}  // namespace orvex::mainwin
