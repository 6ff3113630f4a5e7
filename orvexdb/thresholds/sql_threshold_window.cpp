#include "thresholds/sql_threshold_window.h"

#include "commands/node_command_support.h"
#include "commands/node_commands_state.h"
#include "commands/node_recalculation.h"
#include "commands/node_tree_walk.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "text/text_basics.h"
#include "thresholds/user_condition.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <exception>

namespace orvex::thresholds {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::message_box;

constexpr const char* kQueryError = "There was an error in the query: ";

std::string whole(long n) { return util::format_pattern(static_cast<double>(n), "0"); }

void keep_sql(const std::string& sql) { dao::layer_state().current_sql = sql; }

long count_rows(dao::Database& db, const std::string& where, int32_t id) {
  const std::string sql = "SELECT COUNT(*) AS N FROM [Readings Data Table] WHERE " + where;
  keep_sql(sql);
  dao::Recordset rs = db.OpenRecordset(sql, dao::RecordsetType::Snapshot, {dao::Value(id)});
  return rs.IsEOF() ? 0 : rs.Fields(0).value().as_long();
}

std::string audit_text(int32_t mode, const std::string& list, const std::string& condition,
                       long count) {
  if (mode == SqlThresholdWindow::kDelete)
    return "SQL threshold deleted data where " + condition + " Number deleted: " + whole(count);
  return "SQL threshold applied: " + list + " where " + condition +
         " Number changed: " + whole(count);
}

}  // namespace

const std::array<const char*, 12> SqlThresholdWindow::kDataNames{"TransmitterCurrent",
                                                                 "PrimaryVoltage",
                                                                 "SelfPotential",
                                                                 "ApparentResistivity",
                                                                 "Mx",
                                                                 "ContactResistance",
                                                                 "RepeatCount",
                                                                 "TxLine",
                                                                 "TxDipole",
                                                                 "RxLine",
                                                                 "RxDipole",
                                                                 "NLevel"};

const std::array<const char*, 6> SqlThresholdWindow::kHelpPages{
    "General",   "SQL Where Clause",    "Like Operator",
    "IN Clause", "Between..AND Clause", "Wildcards"};

const std::array<const char*, 6> SqlThresholdWindow::kHelpHeadings{"",
                                                                   "QUERY DESCRIPTION",
                                                                   "LIKE OPERATOR",
                                                                   "IN OPERATOR",
                                                                   "BETWEEN...AND OPERATOR",
                                                                   "WILDCARD CHARACTERS"};

const char* SqlThresholdWindow::help_text(int32_t page) {
  switch (page) {
    case 1:
      return "The query is used as the WHERE clause of a SELECT over the readings of the "
             "current node. It may hold up to 40 expressions joined with AND and OR. Date "
             "values are written in U.S. format (month/day/year) between # marks, for "
             "example ReadingDateTime > #03/25/2024#.";
    case 2:
      return "FieldName LIKE 'pattern' selects the readings whose text matches the pattern.\n"
             "'10*'  begins with 10\n'*N'  ends with N\n'*00*'  holds 00\n"
             "'1?0N'  1, any one character, 0N\n'[1-3]*'  begins with 1, 2 or 3";
    case 3:
      return "FieldName IN (value1, value2, ...) selects the readings whose value is one of "
             "the list, for example RxDipole IN (25, 50) or TxLine IN ('100N', '200N').";
    case 4:
      return "FieldName BETWEEN value1 AND value2 selects the readings whose value lies from "
             "value1 to value2, both included, for example NLevel BETWEEN 1 AND 4.";
    case 5:
      return "* any number of characters\n? any one character\n# any one digit\n"
             "[abc] any one of the characters listed\n[!abc] any one character not listed\n"
             "[a-z] any one character of the range";
    default:
      return "A query is built of clauses FieldName Operator Value, joined with AND and OR, "
             "for example Mx < 0 OR ApparentResistivity > 10000.\n"
             "Field names that hold blanks are written in square brackets.\n"
             "Operators: = <> < <= > >= LIKE IN BETWEEN...AND IS NULL NOT.\n"
             "Text values are enclosed in quotes ('100N'), dates in # marks (#03/25/2024#).\n"
             "LIKE compares with a pattern of wildcards (* and ?).\n"
             "Brackets group clauses: (NLevel > 4) AND (Mx < 0 OR Mx > 200).";
  }
}

std::string SqlThresholdWindow::set_list() const {
  std::string list;
  const auto add = [&list](const std::array<bool, 2>& boxes, const char* on, const char* off) {
    const char* chosen = boxes[0] ? on : boxes[1] ? off : nullptr;
    if (!chosen) return;
    if (!list.empty()) list += ", ";
    list += chosen;
  };
  add(Check_repeat_data_use, "UseReading = Yes", "UseReading = No");
  add(Check_repeat_res_use, "UseRes = Yes", "UseRes = No");
  add(Check_repeat_IP_use, "UseIP = Yes", "UseIP = No");
  add(Check_repeat_mask_use, "DataMask = 0", "DataMask = 1");
  return list;
}

void SqlThresholdWindow::assign_node_thresholds(const commands::SurveyTreeView& tree, int32_t node,
                                                int32_t mode, const std::string& list,
                                                const std::string& condition, long& count) {
  dao::Database& db = db::survey_database().database;
  // The owner is a bound value, and the condition (checked on its own before) stays
  // inside its own brackets.
  const std::string where = "(" + condition + ") AND Owner = ?";
  commands::walk_tree_leaves(tree, node, commands::NodeWalk::AllChildren, [&](int32_t leaf) {
    const int32_t id = commands::tree_node_id(tree, leaf);
    if (mode == kCount) {
      count += count_rows(db, where, id);
    } else if (mode == kDelete) {
      const std::string sql = "DELETE * FROM [Readings Data Table] WHERE " + where;
      keep_sql(sql);
      db.Execute(sql, {dao::Value(id)});
      count += db.RecordsAffected();
    } else {
      const std::string sql = "UPDATE [Readings Data Table] SET " + list + " WHERE " + where;
      keep_sql(sql);
      db.Execute(sql, {dao::Value(id)});
      count += db.RecordsAffected();
      commands::stamp_node_revised(id);
    }
  });
}

void SqlThresholdWindow::Command_test_query_Click(int32_t index,
                                                  const commands::NodeCommandServices& services) {
  Text_count.clear();
  const std::string condition = kestrine::text::trim_white_space(Text_query);
  if (condition.empty()) return;
  const int32_t node = view::view_state().current_node;
  const commands::SurveyTreeView* tree = commands::node_commands_state().tree;
  if (node <= 0 || tree == nullptr) return;
  const bool apply = index == 1;

  int32_t mode = kCount;
  std::string list;
  if (Check_delete_data) {
    if (apply) {
      if (message_box("Confirm that data is to be deleted", {}, kestrine::prompt::Buttons::YesNo) !=
          kestrine::prompt::Answer::Yes)
        return;
      mode = kDelete;
    }
  } else {
    list = set_list();
    if (apply && list.empty()) {
      message_box("You have not defined an action to apply");
      return;
    }
    if (apply) mode = kUpdate;
  }
  // The condition alone must be one closed expression that compiles.
  const std::string problem = user_condition_problem(db::survey_database().database, condition);
  if (!problem.empty()) {
    message_box(kQueryError + problem);
    return;
  }

  long count = 0;
  if (!apply) {
    try {
      kestrine::progress::BusyScope busy;
      assign_node_thresholds(*tree, node, kCount, list, condition, count);
    } catch (const std::exception& e) {
      kestrine::errors::show_error(kQueryError, e);
      return;
    }
    Text_count = whole(count);
    return;
  }

  db::SurveyDatabase& survey = db::survey_database();
  db::close_table_recordset(survey.readings);
  bool done = false;
  {
    kestrine::progress::BusyScope busy;
    // One transaction: a failing line leaves every line as it was.
    done = commands::run_in_transaction(kQueryError, [&](dao::Database& db) {
      assign_node_thresholds(*tree, node, mode, list, condition, count);
      // Files whose readings are all gone leave the file list with them.
      if (mode == kDelete)
        db::execute_kept(db,
                         "DELETE * FROM [Survey Data Files] WHERE NOT ID IN (SELECT DISTINCT "
                         "SurveyFileID AS ID FROM [Readings Data Table] WHERE SurveyFileID IS "
                         "NOT NULL)");
    });
  }
  commands::reopen_shared_recordsets();
  if (!done) {
    services.redisplay_node(node);
    return;
  }
  Text_count = whole(count);
  db::append_audit_record("Readings Data Table", commands::audit_user(),
                          audit_text(mode, list, condition, count));
  if (mode == kDelete) services.update_node_data_counts();
  services.redisplay_node(node);
  message_box("The thresholds have been applied");
}

void SqlThresholdWindow::Command_paste_name_Click() {
  if (Combo_data_names < 0 || Combo_data_names >= static_cast<int32_t>(kDataNames.size())) return;
  const std::string name =
      kestrine::text::trim_white_space(kDataNames[static_cast<size_t>(Combo_data_names)]);
  const size_t at =
      static_cast<size_t>(std::clamp<int32_t>(caret, 0, static_cast<int32_t>(Text_query.size())));
  Text_query.insert(at, name);
  caret = static_cast<int32_t>(at + name.size());
}

}  // namespace orvex::thresholds
