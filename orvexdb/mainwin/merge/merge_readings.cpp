#include "mainwin/merge/merge_run.h"

#include "db/readings/reading_record.h"
#include "db/readings/reading_value_limits.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "db/survey_recordsets.h"
#include "dbmaint/locations/station_shift.h"
#include "dbmaint/row_copy/reading_copy_state.h"
#include "dbmaint/row_copy/reading_row_copy.h"
#include "import/readers/database/older_database_reader.h"
#include "processing/processing_state.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using dao::Value;

// Levels a reading's path from its node up to the root may have.
constexpr int kMaxTreeDepth = 31;

struct IncomingNode {
  std::string name;
  int32_t owner = 0;
  Value description, line_number, use_data, use_res, use_ip, validated, revised;
};

std::string text_of(const Value& v) { return v.is_null() ? std::string() : v.as_text(); }

std::map<int32_t, IncomingNode> incoming_tree(dao::Database& incoming) {
  std::map<int32_t, IncomingNode> nodes;
  auto rs =
      incoming.OpenRecordset("SELECT * FROM [Survey Structure]", dao::RecordsetType::Snapshot);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    IncomingNode n;
    n.name = text_of(rs.Fields("Name").value());
    const Value owner = rs.Fields("Owner").value();
    n.owner = owner.is_null() ? 0 : owner.as_long();
    n.description = rs.Fields("Description").value();
    n.line_number = rs.Fields("LineNumber").value();
    n.use_data = rs.Fields("UseData").value();
    n.use_res = rs.Fields("UseRes").value();
    n.use_ip = rs.Fields("UseIP").value();
    n.validated = rs.Fields("Validated").value();
    n.revised = rs.Fields("Revised").value();
    nodes.emplace(rs.Fields("ID").value().as_long(), std::move(n));
  }
  return nodes;
}

struct IncomingFile {
  std::string name, instrument;
};

std::map<int32_t, IncomingFile> incoming_files(dao::Database& incoming) {
  std::map<int32_t, IncomingFile> files;
  auto rs =
      incoming.OpenRecordset("SELECT * FROM [Survey Data Files]", dao::RecordsetType::Snapshot);
  for (; !rs.IsEOF(); rs.MoveNext())
    files.emplace(rs.Fields("ID").value().as_long(),
                  IncomingFile{text_of(rs.Fields("SurveyFile").value()),
                               text_of(rs.Fields("Instrument").value())});
  return files;
}

// The open tree's node of the name (letter case aside, as the database compares text)
// under the owner; 0 when there is none.
int32_t find_node(dao::Database& db, const std::string& name, int32_t owner) {
  auto rs =
      db.OpenRecordset("SELECT ID FROM [Survey Structure] WHERE Name = ? AND Owner = ? ORDER BY ID",
                       dao::RecordsetType::Snapshot, {Value(name), Value(owner)});
  return rs.IsEOF() ? 0 : rs.Fields(0).value().as_long();
}

int32_t last_node_id(dao::Database& db) {
  auto rs =
      db.OpenRecordset("SELECT MAX(ID) AS M FROM [Survey Structure]", dao::RecordsetType::Snapshot);
  return rs.Fields(0).value().as_long();
}

int32_t find_or_add_node(dao::Database& db, const IncomingNode& n, int32_t owner) {
  if (const int32_t id = find_node(db, n.name, owner); id > 0) return id;
  db.Execute(
      "INSERT INTO [Survey Structure] (Name, LineNumber, Description, Owner, NumChildren, "
      "NumData, UseData, UseRes, UseIP, Validated, Revised) VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?, "
      "?, ?)",
      {Value(n.name), n.line_number, n.description, Value(owner), n.use_data, n.use_res, n.use_ip,
       n.validated, n.revised});
  return last_node_id(db);
}

// The open tree's node for an incoming node: its path of names from the incoming root,
// matched level by level from the top, missing nodes added. 0 when the node or one of
// its ancestors is not in the incoming tree: such readings cannot be placed.
int32_t open_node_for(dao::Database& db, const std::map<int32_t, IncomingNode>& tree,
                      int32_t owner) {
  std::vector<const IncomingNode*> chain;  // the node first, then its ancestors
  for (int32_t id = owner; id > 0;) {
    const auto it = tree.find(id);
    if (it == tree.end()) return 0;
    if (static_cast<int>(chain.size()) == kMaxTreeDepth)
      throw std::runtime_error("The survey tree of the incoming database is deeper than " +
                               std::to_string(kMaxTreeDepth) + " levels");
    chain.push_back(&it->second);
    id = it->second.owner;
  }
  int32_t parent = 0;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    parent = find_or_add_node(db, **it, parent);
  return parent;
}

dao::Recordset& open_readings(db::SurveyDatabase& survey) {
  if (!survey.readings.open)
    db::open_table_recordset(survey, survey.readings, "SELECT * FROM [Readings Data Table]");
  return survey.readings.rs;
}

dao::Recordset& open_window_cursor(db::SurveyDatabase& survey) {
  if (!survey.time_windows.open)
    db::open_table_recordset(survey, survey.time_windows, "SELECT * FROM [Output Time Windows]");
  return survey.time_windows.rs;
}

int32_t count_rows(dao::Database& db, const std::string& from) {
  auto rs = db.OpenRecordset("SELECT COUNT(*) FROM " + from, dao::RecordsetType::Snapshot);
  return rs.Fields(0).value().as_long();
}

void store(MergeRun& run, db::ReadingWithTexts& record, int32_t owner, int32_t file_id) {
  if (run.apply_local_shift) dbmaint::shift_record_stations(record, run.shift_x, run.shift_y);
  dao::Recordset& readings = open_readings(db::survey_database());
  readings.AddNew();
  dbmaint::write_reading_record(owner, file_id, record, readings);
}

// An incoming reading with a value no stored reading can hold is left out, as a reader
// refuses such a row of a file, and logged with its ID in the incoming database.
bool storable(MergeRun& run, const Value& id, const db::ReadingWithTexts& record) {
  const std::optional<std::string_view> field = db::unstorable_field(record);
  if (!field) return true;
  ++run.refused_readings;
  run.log.write_line("The reading ID " + (id.is_null() ? std::string("(none)") : id.as_text()) +
                     " was left out: its " + std::string(*field) + " is out of range");
  return false;
}

void start_copy_stage(MergeRun& run, int32_t count) {
  run.log.start_stage("imort the data readings " + std::to_string(count) + " ");
}

// A window-set ID of an incoming reading that no incoming set has: logged once.
void note_unmapped_set(MergeRun& run, const Value& stored, std::set<int32_t>& noted) {
  if (stored.is_null()) return;
  const int32_t id = stored.as_long();
  if (id <= 0) return;
  const std::vector<int32_t>& map = dbmaint::reading_copy_state().window_set_id_map;
  const bool unmapped = static_cast<size_t>(id) >= map.size() || map[static_cast<size_t>(id)] == 0;
  if (unmapped && noted.insert(id).second)
    run.log.write_line("The window set ID " + std::to_string(id) +
                       " is not in the incoming database: its readings are stored without a "
                       "window set");
}

void merge_current_format_readings(MergeRun& run) {
  db::SurveyDatabase& survey = db::survey_database();
  dao::Database& db = survey.database;
  const int32_t count = count_rows(run.incoming, "[Readings Data Table]");
  if (count == 0) return;
  start_copy_stage(run, count);
  const auto tree = incoming_tree(run.incoming);
  const auto files = incoming_files(run.incoming);
  std::map<int32_t, int32_t> file_ids;  // incoming file ID to the open database's
  std::set<int32_t> noted_sets;
  open_window_cursor(survey);
  auto source = run.incoming.OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY Owner",
                                           dao::RecordsetType::Snapshot);
  int32_t previous_owner = -1, node = 0, unplaced = 0;
  db::ReadingWithTexts record;
  for (; !source.IsEOF(); source.MoveNext()) {
    int32_t owner = 0, file = 0;
    dbmaint::read_reading_record(source, true, owner, file, record);
    if (!storable(run, source.Fields("ReadingID").value(), record)) continue;
    note_unmapped_set(run, source.Fields("TimeWindows").value(), noted_sets);
    if (owner != previous_owner) {
      previous_owner = owner;
      node = open_node_for(db, tree, owner);
    }
    if (node == 0 && owner > 0) ++unplaced;
    auto known = file_ids.find(file);
    if (known == file_ids.end()) {
      const auto f = files.find(file);
      int32_t id = 0;
      if (f != files.end()) {
        id = db::store_file_name(f->second.name, f->second.instrument);
        if (id < 0)
          throw std::runtime_error("The survey file " + f->second.name + " could not be stored");
      }
      known = file_ids.emplace(file, id).first;
    }
    store(run, record, node, known->second);
  }
  if (unplaced > 0)
    run.log.write_line(std::to_string(unplaced) +
                       " readings were left out: their node is not in the survey tree of the "
                       "incoming database");
}

void merge_older_format_readings(MergeRun& run) {
  db::SurveyDatabase& survey = db::survey_database();
  dao::Database& db = survey.database;
  const std::string join =
      "[Readings Data Table] INNER JOIN [Mask Flag Table] ON [Readings Data Table].ReadingID = "
      "[Mask Flag Table].ID";
  const int32_t count = count_rows(run.incoming, join);
  if (count == 0) return;
  start_copy_stage(run, count);
  IncomingNode root;
  root.name = "IPDatabase";
  root.description = Value("IPDatabase Import");
  root.use_data = root.use_res = root.use_ip = Value(true);
  const int32_t root_id = find_or_add_node(db, root, 0);
  const int32_t file_id = db::store_file_name(run.incoming_path, "IPDatabase");
  if (file_id < 0)
    throw std::runtime_error("The survey file " + run.incoming_path + " could not be stored");
  // The line nodes are found through the shared tree view: it must see the rows above.
  db::close_table_recordset(survey.structure);
  db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
  dao::Recordset& cursor = open_window_cursor(survey);
  const int32_t set_id = processing::current_window_set().ID;
  if (set_id > 0) cursor.FindFirst("ID = ?", {Value(set_id)});

  auto lines =
      run.incoming.OpenRecordset("SELECT * FROM [Line List Table]", dao::RecordsetType::Dynaset);
  auto source = run.incoming.OpenRecordset("SELECT * FROM " + join + " ORDER BY ReadingID",
                                           dao::RecordsetType::Snapshot);
  const import::OlderMergeContext context{&lines, root_id, run.older_first_width};
  db::ReadingWithTexts record;
  for (; !source.IsEOF(); source.MoveNext()) {
    int32_t node = 0;
    import::import_corvel_reading(survey, source, context, record, node);
    if (!storable(run, source.Fields("ReadingID").value(), record)) continue;
    store(run, record, node, file_id);
  }
}

}  // namespace

void merge_readings(MergeRun& run) {
  if (run.older_format)
    merge_older_format_readings(run);
  else
    merge_current_format_readings(run);
}

}  // namespace orvex::mainwin
