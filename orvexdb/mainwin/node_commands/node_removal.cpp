#include "mainwin/node_commands/node_removal.h"

#include "base/number_format.h"
#include "base/scoped_flag.h"
#include "commands/edit_field_table.h"
#include "commands/node_command_support.h"
#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "display/display_state.h"
#include "display/node/node_deletion.h"
#include "display/node/node_display_state.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <array>
#include <exception>
#include <vector>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::ask_yes_no;
using kestrine::prompt::message_box;

constexpr const char* kDeleted = "The specified data has been deleted";
constexpr const char* kNoData = "There is no data to delete";
constexpr const char* kRootRefused = "You cannot delete the root node";
constexpr const char* kDeleteFailed = "An error occurred while deleting the data: ";

struct DeleteItem {
  const char* caption;
  db::SurveyType survey_type;
};
constexpr std::array<DeleteItem, 7> kItems{{{"Dipole-dipole", db::SurveyType::DipoleDipole},
                                            {"Pole-dipole", db::SurveyType::PoleDipole},
                                            {"Gradient", db::SurveyType::GradientArray},
                                            {"TEM", db::SurveyType::Tem},
                                            {"Pole-pole", db::SurveyType::PolePole},
                                            {"Downhole", db::SurveyType::DownholePolePole},
                                            {"Dipole-pole", db::SurveyType::DipolePole}}};

// Removes the rows of [Survey Data Files] that no reading points at; a reading without
// a file must not hide every orphan.
void remove_orphan_files(dao::Database& db) {
  db.Execute(
      "DELETE * FROM [Survey Data Files] WHERE NOT ID IN (SELECT DISTINCT SurveyFileID AS ID "
      "FROM [Readings Data Table] WHERE SurveyFileID IS NOT NULL)");
}

// Takes the node out of the tree without the selection events doing anything.
void remove_tree_node(commands::SurveyTreeView& tree, int32_t inode) {
  display::DisplayState& s = display::display_state();
  const bool was_busy = s.node_display_busy;
  s.node_display_busy = true;
  try {
    tree.DeleteNode(inode);
  } catch (...) {
    s.node_display_busy = was_busy;
    throw;
  }
  s.node_display_busy = was_busy;
}

// The shared data-file recordset is closed while the statements run.
void close_file_recordset() { db::close_table_recordset(db::survey_database().data_files); }

}  // namespace

int32_t delete_item_survey_type(int32_t item) {
  return item >= 0 && item < static_cast<int32_t>(kItems.size())
             ? db::code(kItems[static_cast<size_t>(item)].survey_type)
             : 0;
}

std::string delete_item_caption(int32_t item) {
  return item >= 0 && item < static_cast<int32_t>(kItems.size())
             ? kItems[static_cast<size_t>(item)].caption
             : "";
}

long remove_node_data(dao::Database& db, int32_t node_id, int32_t data_type, bool dipole_chosen,
                      double dipole, int32_t window_set) {
  const bool whole = data_type <= 0 && window_set <= 0;
  long removed = 0;
  // The list is taken before anything goes, so a restricted removal visits every node
  // below as well and a whole removal cannot lose track of the children.
  for (const int32_t id : commands::subtree_node_ids(db, node_id)) {
    std::string sql = "Delete * FROM [Readings Data Table] WHERE Owner = " + std::to_string(id);
    std::vector<dao::Value> params;
    if (data_type == kUseDataOffType)
      sql += " AND UseReading = 0";
    else if (data_type > 0)
      sql += " AND SurveyType = " + std::to_string(data_type);
    if (dipole_chosen) {
      // Stored sizes are singles: compare within a tolerance, not as text.
      sql += " AND ABS(RxDipole - ?) < 0.001";
      params.emplace_back(dipole);
    }
    if (window_set > 0) sql += " AND TimeWindows = " + std::to_string(window_set);
    db.Execute(sql, params);
    removed += db.RecordsAffected();
    if (whole) db.Execute("DELETE * FROM [Survey Structure] WHERE ID = " + std::to_string(id));
  }
  remove_orphan_files(db);
  return removed;
}

long delete_node_data(commands::SurveyTreeView& tree, int32_t inode, int32_t iDataType,
                      int32_t iDipoleNum, int32_t iWinNum) {
  const int32_t id = tree_node_id(tree, inode);
  if (id < 1) return -1;
  const display::NodeDisplayState& nodes = display::node_display_state();
  const bool dipole_chosen = iDipoleNum > 0;
  if (dipole_chosen && iDipoleNum > nodes.rx_dipole_count) return -1;
  const double dipole =
      dipole_chosen ? nodes.rx_dipole_values.at(static_cast<size_t>(iDipoleNum)) : 0.0;
  long removed = -1;
  const kestrine::base::ScopedFlag deleting(display::node_deletion_in_progress());
  if (!commands::run_in_transaction(kDeleteFailed, [&](dao::Database& db) {
        removed = remove_node_data(db, id, iDataType, dipole_chosen, dipole, iWinNum);
      }))
    return -1;
  if (iDataType <= 0 && iWinNum <= 0) remove_tree_node(tree, inode);
  return removed;
}

void menu_delete_node(commands::SurveyTreeView& tree) {
  view::ViewState& s = view::view_state();
  if (commands::survey_tree_busy() || s.current_node <= 0) return;
  if (s.current_node == 1) {
    message_box(kRootRefused);
    return;
  }
  const int32_t inode = s.current_node;
  const int32_t id = tree_node_id(tree, inode);
  if (id < 1) return;
  const std::string text = tree.NodeText(inode);
  if (!ask_yes_no("Confirm deletion of the data for " + text)) return;
  if (!commands::end_working_copy()) return;
  close_file_recordset();
  bool done = false;
  {
    kestrine::progress::BusyScope busy;
    done = commands::run_in_transaction(kDeleteFailed, [&](dao::Database& db) {
      db::append_audit_record("Readings Data Table", commands::audit_user(),
                              "Node Data deleted " + std::to_string(inode) + ": " + text);
      remove_node_data(db, id, -1, false, 0.0, 0);
    });
    if (done) remove_tree_node(tree, inode);
  }
  commands::reopen_shared_recordsets();
  commands::reload_survey_tree();
  if (done) message_box(kDeleted);
}

namespace {

struct WindowSet {
  int32_t id;
  std::string name;
};

std::vector<WindowSet> window_sets_in_use(dao::Database& db) {
  std::vector<WindowSet> sets;
  auto rs = db.OpenRecordset(
      "SELECT * FROM [Output Time Windows] WHERE ID IN (SELECT DISTINCT TimeWindows FROM "
      "[Readings Data Table]) ORDER BY ID",
      dao::RecordsetType::Snapshot);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const dao::Value name = rs.Fields("Name").value();
    sets.push_back({rs.Fields("ID").value().as_long(), name.is_null() ? "" : name.as_text()});
  }
  return sets;
}

// One drop-down field in the "Edit Data" dialog; the chosen entry (from 0), -1 when
// cancelled.
int32_t choose_from_list(const std::string& title, const std::string& label,
                         const std::string& items) {
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_dialog_title = title;
  t.edit_field_count = 1;
  t.edit_field_type[0] = 2;
  t.edit_field_value[0] = 0;
  t.edit_field_text[0] = items;
  t.edit_field_label[0] = label;
  t.edit_field_info[0].clear();
  t.edit_field_min[0] = t.edit_field_max[0] = -99999;
  t.edit_field_allow_blank[0] = 0;
  util::UtilState& u = util::util_state();
  u.dialog_mode = 0;
  u.dialog_cancelled = 0;
  commands::show_edit_data_dialog();
  if (u.dialog_cancelled == -1) return -1;
  return static_cast<int32_t>(t.edit_field_value[0]);
}

}  // namespace

void menu_delete_data_type(commands::SurveyTreeView& tree, int32_t item) {
  view::ViewState& s = view::view_state();
  if (item == 7 || item < 0 || item > kDeleteUseDataOff) return;
  if (commands::survey_tree_busy() || s.current_node <= 0) return;
  if (s.current_node == 1) {
    message_box(kRootRefused);
    return;
  }
  const int32_t inode = s.current_node;
  const int32_t id = tree_node_id(tree, inode);
  if (id < 1) return;
  dao::Database& db = db::survey_database().database;
  int32_t data_type = 0, window_set = 0;
  bool dipole_chosen = false;
  double dipole = 0;
  std::string action;
  try {
    if (item == kDeleteByTimeWindow) {
      const std::vector<WindowSet> sets = window_sets_in_use(db);
      if (sets.empty()) {
        message_box(kNoData);
        return;
      }
      if (sets.size() == 1) {
        message_box("There is only one set of time windows used in this database");
        return;
      }
      std::string items;
      for (const auto& set : sets) items += set.name + "&";
      const int32_t chosen =
          choose_from_list("Select the Time Window to delete", "Time Window", items);
      if (chosen < 0 || chosen >= static_cast<int32_t>(sets.size())) return;
      const WindowSet& set = sets[static_cast<size_t>(chosen)];
      if (!ask_yes_no("Confirm deletion of the " + set.name + " time window data")) return;
      data_type = -1;
      window_set = set.id;
      action = "Data deleted for the " + set.name + " TimeWindows";
    } else if (item == kDeleteUseDataOff) {
      auto rs = db.OpenRecordset("SELECT * FROM [Readings Data Table] WHERE UseReading = 0;",
                                 dao::RecordsetType::Snapshot);
      if (rs.IsEOF()) {
        message_box(kNoData);
        return;
      }
      if (!ask_yes_no("Confirm deletion of all data with the Use Data flag turned off")) return;
      data_type = kUseDataOffType;
      action = "Data with Use Data turned off deleted";
    } else {
      const display::NodeDisplayState& nodes = display::node_display_state();
      if (nodes.rx_dipole_count > 1) {
        std::string items = "*All dipoles&";
        const auto& combo = display::display_controls().Combo_Rx_dipole;
        for (int32_t k = 1; k <= nodes.rx_dipole_count; ++k)
          items += (k < combo.count() ? combo.entry(k).text
                                      : kestrine::base::fixed_text(
                                            nodes.rx_dipole_values.at(static_cast<size_t>(k)), 1)) +
                   "&";
        const int32_t chosen =
            choose_from_list("Select the Rx dipole size to delete", "Rx dipole", items);
        if (chosen < 0 || chosen > nodes.rx_dipole_count) return;
        if (chosen > 0) {
          dipole_chosen = true;
          dipole = nodes.rx_dipole_values.at(static_cast<size_t>(chosen));
        }
      }
      const std::string caption = delete_item_caption(item);
      if (!ask_yes_no("Confirm deletion of the data for " + caption + " data")) return;
      data_type = delete_item_survey_type(item);
      action = "Data deleted: " + caption;
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kDeleteFailed, e);
    return;
  }

  if (!commands::end_working_copy()) return;
  close_file_recordset();
  long removed = 0;
  bool done = false;
  {
    kestrine::progress::BusyScope busy;
    done = commands::run_in_transaction(kDeleteFailed, [&](dao::Database& database) {
      removed = remove_node_data(database, id, data_type, dipole_chosen, dipole, window_set);
      // Only a removal that took readings is recorded and reported as done.
      if (removed > 0)
        db::append_audit_record("Readings Data Table", commands::audit_user(), action);
      database.Execute(
          "DELETE * FROM [Readings Data Table] WHERE [Readings Data Table].Owner NOT IN "
          "(SELECT ID FROM [Survey Structure]);");
    });
  }
  commands::reopen_shared_recordsets();
  commands::reload_survey_tree();
  if (done) message_box(removed > 0 ? kDeleted : kNoData);
}

void menu_file_delete(const std::string& file_name) {
  if (file_name.empty() || commands::survey_tree_busy()) return;
  if (!ask_yes_no("Confirm deletion of the data for " + file_name)) return;
  db::SurveyDatabase& survey = db::survey_database();
  dao::Database& db = survey.database;
  int32_t file_id = 0;
  try {
    // The name is a bound value: quotes in file names need no doubling.
    auto rs = db.OpenRecordset("SELECT ID FROM [Survey Data Files] WHERE SurveyFile = ?",
                               dao::RecordsetType::Snapshot, {dao::Value(file_name)});
    if (rs.IsEOF()) return;
    file_id = rs.Fields(0).value().as_long();
    if (survey.explain)
      db::show_query_plan("SELECT * FROM [Readings Data Table] WHERE SurveyFileID = " +
                          std::to_string(file_id));
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kDeleteFailed, e);
    return;
  }
  if (!commands::end_working_copy()) return;
  close_file_recordset();
  const bool done = commands::run_in_transaction(kDeleteFailed, [&](dao::Database& database) {
    db::append_audit_record("Survey Data Files", commands::audit_user(),
                            "File deleted: " + file_name);
    database.Execute("DELETE * FROM [Survey Data Files] WHERE ID = " + std::to_string(file_id));
    database.Execute("Delete * FROM [Readings Data Table] WHERE SurveyFileID = " +
                     std::to_string(file_id));
  });
  commands::reopen_shared_recordsets();
  commands::reload_survey_tree();
  if (done) message_box(kDeleted);
}

}  // namespace orvex::mainwin
