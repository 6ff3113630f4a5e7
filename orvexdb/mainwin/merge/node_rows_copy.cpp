#include "mainwin/merge/node_rows_copy.h"

#include "commands/node_command_support.h"

#include "text/text_basics.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using dao::Value;

// Deeper than any survey tree: a loop of Owner links ends the walk as an error.
constexpr int kMaxPathLength = 64;

std::string upper(std::string_view name) { return kestrine::text::ascii_upper_case(name); }

// Adds a row to `to` with every column both views have, from the current row of
// `from`, except those skipped; replaced columns take the given values. Names compare
// without regard to case. Returns the new row's value of `key` (0 when not asked).
int32_t copy_row(dao::Recordset& from, dao::Recordset& to, const std::set<std::string>& skipped,
                 const std::map<std::string, Value>& replaced, const char* key = nullptr) {
  std::set<std::string> target_columns;
  for (int i = 0; i < to.FieldCount(); ++i) target_columns.insert(upper(to.Fields(i).name()));
  to.AddNew();
  for (int i = 0; i < from.FieldCount(); ++i) {
    const std::string name = from.Fields(i).name();
    const std::string key_name = upper(name);
    if (skipped.count(key_name) || !target_columns.count(key_name)) continue;
    const auto r = replaced.find(key_name);
    to.Fields(name) = r != replaced.end() ? r->second : from.Fields(i).value();
  }
  to.Update();
  if (!key) return 0;
  to.SetBookmark(to.LastModified());
  return to.Fields(key).value().as_long();
}

dao::Recordset one_row(dao::Database& db, const std::string& table, const char* key, int32_t id) {
  return db.OpenRecordset("SELECT * FROM [" + table + "] WHERE " + std::string(key) + " = ?",
                          dao::RecordsetType::Snapshot, {Value(id)});
}

int32_t find_node(dao::Database& db, const Value& name, int32_t owner) {
  auto rs =
      db.OpenRecordset("SELECT ID FROM [Survey Structure] WHERE Name = ? AND Owner = ? ORDER BY ID",
                       dao::RecordsetType::Snapshot, {name, Value(owner)});
  return rs.IsEOF() ? 0 : rs.Fields(0).value().as_long();
}

// The target's node of the same name under the mapped parent, or a copy of the row.
int32_t place_node(dao::Database& from, dao::Database& to, dao::Recordset& tree, int32_t id,
                   int32_t parent) {
  auto row = one_row(from, "Survey Structure", "ID", id);
  if (row.IsEOF()) throw std::runtime_error("The node " + std::to_string(id) + " does not exist");
  if (const int32_t found = find_node(to, row.Fields("Name").value(), parent); found > 0)
    return found;
  return copy_row(row, tree, {"ID"},
                  {{"OWNER", Value(parent)}, {"NUMCHILDREN", Value(0)}, {"NUMDATA", Value(0)}},
                  "ID");
}

// The node's ancestors from the root down, the node last.
std::vector<int32_t> path_from_root(dao::Database& db, int32_t node_id) {
  std::vector<int32_t> path;
  for (int32_t id = node_id; id > 0;) {
    if (static_cast<int>(path.size()) == kMaxPathLength)
      throw std::runtime_error("The survey tree above node " + std::to_string(node_id) +
                               " loops on itself");
    path.push_back(id);
    auto row = one_row(db, "Survey Structure", "ID", id);
    if (row.IsEOF()) break;  // a node whose parent is gone is taken as a top node
    const Value owner = row.Fields("Owner").value();
    id = owner.is_null() ? 0 : owner.as_long();
  }
  std::reverse(path.begin(), path.end());
  return path;
}

int32_t id_of(const Value& v) { return v.is_null() ? 0 : v.as_long(); }

// Lines by their upper-case label: the database compares labels without regard to case,
// so "100N" and "100n" select the same rows, which must be copied once.
using LineSet = std::map<std::string, std::string>;

void copy_line_rows(dao::Database& from, dao::Database& to, const std::string& table,
                    const LineSet& lines) {
  auto target = to.OpenRecordset("SELECT * FROM [" + table + "]");
  for (const auto& [key, line] : lines) {
    auto rows = from.OpenRecordset("SELECT * FROM [" + table + "] WHERE SurveyLine = ?",
                                   dao::RecordsetType::Snapshot, {Value(line)});
    for (; !rows.IsEOF(); rows.MoveNext()) copy_row(rows, target, {}, {});
  }
}

void copy_transform(dao::Database& from, dao::Database& to) {
  auto source = from.OpenRecordset(
      "SELECT * FROM [Transform Table] WHERE TransformName = 'Current' ORDER BY ID",
      dao::RecordsetType::Snapshot);
  if (source.IsEOF())
    source = from.OpenRecordset("SELECT * FROM [Transform Table] ORDER BY ID",
                                dao::RecordsetType::Snapshot);
  if (source.IsEOF()) return;
  to.Execute("DELETE FROM [Transform Table]");
  auto target = to.OpenRecordset("SELECT * FROM [Transform Table]");
  copy_row(source, target, {}, {{"TRANSFORMNAME", Value("Current")}});
}

void recount_nodes(dao::Database& to) {
  std::vector<int32_t> ids;
  {
    auto rs = to.OpenRecordset("SELECT ID FROM [Survey Structure]", dao::RecordsetType::Snapshot);
    for (; !rs.IsEOF(); rs.MoveNext()) ids.push_back(rs.Fields(0).value().as_long());
  }
  for (int32_t id : ids) {
    auto data = to.OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE Owner = ?",
                                 dao::RecordsetType::Snapshot, {Value(id)});
    auto children = to.OpenRecordset("SELECT COUNT(*) FROM [Survey Structure] WHERE Owner = ?",
                                     dao::RecordsetType::Snapshot, {Value(id)});
    to.Execute("UPDATE [Survey Structure] SET NumData = ?, NumChildren = ? WHERE ID = ?",
               {data.Fields(0).value(), children.Fields(0).value(), Value(id)});
  }
}

}  // namespace

void copy_node_rows(dao::Database& from, int32_t node_id, dao::Database& to) {
  auto tree = to.OpenRecordset("SELECT * FROM [Survey Structure]");
  std::map<int32_t, int32_t> nodes;  // open database's node ID to the target's
  int32_t parent = 0;
  for (int32_t id : path_from_root(from, node_id)) {
    parent = place_node(from, to, tree, id, parent);
    nodes[id] = parent;
  }
  const std::vector<int32_t> subtree = commands::subtree_node_ids(from, node_id);
  for (int32_t id : subtree) {
    if (nodes.count(id)) continue;
    auto row = one_row(from, "Survey Structure", "ID", id);
    nodes[id] = place_node(from, to, tree, id, nodes.at(id_of(row.Fields("Owner").value())));
  }

  auto readings = to.OpenRecordset("SELECT * FROM [Readings Data Table]");
  auto files = to.OpenRecordset("SELECT * FROM [Survey Data Files]");
  auto sets = to.OpenRecordset("SELECT * FROM [Output Time Windows]");
  std::map<int32_t, int32_t> file_ids, set_ids;
  LineSet lines;
  for (int32_t source_node : subtree) {
    auto rows = from.OpenRecordset("SELECT * FROM [Readings Data Table] WHERE Owner = ?",
                                   dao::RecordsetType::Snapshot, {Value(source_node)});
    for (; !rows.IsEOF(); rows.MoveNext()) {
      std::map<std::string, Value> replaced{{"OWNER", Value(nodes.at(source_node))}};
      const int32_t file = id_of(rows.Fields("SurveyFileID").value());
      if (file > 0) {
        if (!file_ids.count(file)) {
          auto row = one_row(from, "Survey Data Files", "ID", file);
          file_ids[file] = row.IsEOF() ? 0 : copy_row(row, files, {"ID"}, {}, "ID");
        }
        replaced["SURVEYFILEID"] = Value(file_ids[file]);
      }
      const int32_t set = id_of(rows.Fields("TimeWindows").value());
      if (set > 0) {
        if (!set_ids.count(set)) {
          auto row = one_row(from, "Output Time Windows", "ID", set);
          set_ids[set] = row.IsEOF() ? -1 : copy_row(row, sets, {"ID"}, {}, "ID");
        }
        replaced["TIMEWINDOWS"] = Value(set_ids[set]);
      }
      for (const char* column : {"TxLine", "Tx2Line", "RxLine", "Rx2Line"}) {
        const Value line = rows.Fields(column).value();
        if (!line.is_null() && !kestrine::text::trim(line.as_text()).empty())
          lines.emplace(upper(line.as_text()), line.as_text());
      }
      copy_row(rows, readings, {"READINGID"}, replaced);
    }
  }
  copy_line_rows(from, to, "Stations Table", lines);
  copy_line_rows(from, to, "Location Lookup Table", lines);
  copy_transform(from, to);
  recount_nodes(to);
}

}  // namespace orvex::mainwin
