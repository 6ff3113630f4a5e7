#include "thresholds/flag_assignment.h"

#include "thresholds/shown_statements.h"

#include "commands/node_command_support.h"
#include "commands/node_commands_state.h"
#include "commands/node_recalculation.h"
#include "commands/node_tree_walk.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "processing/nodes/working_copy.h"
#include "view/view_state.h"

#include "base/installed_slot.h"
#include "dao/dao.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <array>
#include <exception>

namespace orvex::thresholds {

namespace dao = kestrine::dao;
using dao::Value;

namespace {

const char* const kFileFlagColumns[] = {"UseReading", "UseRes", "UseIP"};

void file_turn_flags(int32_t index, const std::string& selected_file, bool on,
                     const commands::SurveyTreeServices& services) {
  if (commands::survey_tree_busy() || selected_file.empty()) return;
  if (index < 0 || index > 2) return;
  dao::Database& db = db::survey_database().database;
  int32_t file_id = 0;
  try {
    // The name is a bound value, so a quote in it needs no doubling.
    dao::Recordset rs = open_shown(db,
                                   "SELECT ID FROM [Survey Data Files] WHERE SurveyFile = " +
                                       db::quoted_criteria_text(selected_file),
                                   "SELECT ID FROM [Survey Data Files] WHERE SurveyFile = ?",
                                   {Value(selected_file)});
    if (rs.IsEOF()) return;
    file_id = rs.Fields("ID").value().as_long();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while locating the data file: ", e);
    return;
  }
  if (!commands::end_working_copy()) return;
  const std::string list = std::string(kFileFlagColumns[index]) + (on ? " = Yes" : " = No");
  try {
    kestrine::progress::BusyScope busy;
    db::execute_kept(db, "UPDATE [Readings Data Table] SET " + list +
                             " WHERE SurveyFileID = " + std::to_string(file_id));
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while setting the flags of the data file: ", e);
    return;
  }
  db::append_audit_record("Readings Data Table", commands::audit_user(), list);
  view::ViewState& s = view::view_state();
  const int32_t node = s.current_node;
  s.current_node = -1;
  int32_t status = 0;
  if (node > 0) services.display_node(node, false, status);
  kestrine::prompt::message_box(on ? "The specified flags have been turned on"
                                   : "The specified flags have been turned off");
}

}  // namespace

std::string flag_assignment_list(FlagItem item, bool on) {
  const char* const yes_no = on ? " = Yes" : " = No";
  const std::string mask = on ? "DataMask = 0" : "DataMask = 1";
  switch (item) {
    case FlagItem::AllFlags:
      return std::string("UseReading") + yes_no + ", UseRes" + yes_no + ", UseIP" + yes_no + ", " +
             mask;
    case FlagItem::UseData:
      return std::string("UseReading") + yes_no;
    case FlagItem::UseRes:
      return std::string("UseRes") + yes_no;
    case FlagItem::UseIP:
      return std::string("UseIP") + yes_no;
    case FlagItem::DataMask:
      return mask;
  }
  return {};
}

std::string display_filter() { return view::view_state().display_where_clause; }

void assign_node_flags(const commands::SurveyTreeView& tree, int32_t inode, int32_t iType,
                       std::string_view chfield, std::string_view chval) {
  if (iType != 1 && iType != 2) return;
  dao::Database& db = db::survey_database().database;
  const std::string filter = display_filter();
  const std::string narrowing = filter.empty() ? std::string() : " AND " + filter;
  // A column's value is bound; the statement kept in current_sql shows it as a literal.
  const std::string set_shown =
      iType == 2 ? std::string(chfield)
                 : db::bracketed_name(chfield) + " = " + db::quoted_criteria_text(chval);
  const std::string set_bound =
      iType == 2 ? std::string(chfield) : db::bracketed_name(chfield) + " = ?";
  try {
    dao::Transaction transaction(db);
    commands::walk_tree_leaves(tree, inode, commands::NodeWalk::AllChildren, [&](int32_t leaf) {
      const int32_t id = commands::tree_node_id(tree, leaf);
      const std::string head = "UPDATE [Readings Data Table] SET ";
      const std::string where = " WHERE Owner = " + std::to_string(id) + narrowing;
      std::vector<Value> params;
      if (iType == 1) params.emplace_back(std::string(chval));
      execute_shown(db, head + set_shown + where, head + set_bound + where, params);
      stamp_revised(id);
    });
    transaction.commit();
  } catch (...) {
    // Rolled back by now: the stored rows are read afresh.
    db::reopen_readings_recordset();
    throw;
  }
}

void assign_node_flags(int32_t inode, int32_t iType, std::string_view chfield,
                       std::string_view chval) {
  const commands::SurveyTreeView* tree = commands::node_commands_state().tree;
  if (tree == nullptr) dao::raise(dao::err::ObjectClosed, "The survey tree is not available");
  assign_node_flags(*tree, inode, iType, chfield, chval);
}

void menu_file_turn_flags_off(int32_t index, const std::string& selected_file,
                              const commands::SurveyTreeServices& services) {
  file_turn_flags(index, selected_file, false, services);
}

void menu_file_turn_flags_on(int32_t index, const std::string& selected_file,
                             const commands::SurveyTreeServices& services) {
  file_turn_flags(index, selected_file, true, services);
}

void menu_mask_dipoles() {
  const int32_t node = view::view_state().current_node;
  const commands::SurveyTreeView* tree = commands::node_commands_state().tree;
  if (node <= 0 || tree == nullptr || commands::survey_tree_busy()) return;
  // A window that is not there fails before the working copy is ended.
  const auto& show = kestrine::base::installed(
      commands::node_commands_state().window.show_data_mask_window, "The data-mask window");
  if (!commands::end_working_copy()) return;
  show();
  try {
    processing::create_current_reading_table(commands::tree_node_id(*tree, node));
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while making the working copy of the node: ",
                                 e);
  }
}

}  // namespace orvex::thresholds
