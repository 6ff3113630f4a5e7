// Form_SQL_threshold ("Apply SQL threhholds"): the user's SQL condition over the columns
// of [Readings Data Table] counts, sets or clears the use flags and mask of, or deletes,
// the readings of the line nodes under the node on display. The condition is checked on
// its own before it runs, the owner of each line is a bound value, and an apply runs in
// one transaction, is audited and redisplays the node. The window's form only wires its
// controls to this class.
#pragma once

#include "commands/node_commands_state.h"
#include "commands/survey_tree_view.h"

#include <array>
#include <cstdint>
#include <string>

namespace orvex::thresholds {

class SqlThresholdWindow {
 public:
  static constexpr const char* kCaption = "Apply SQL threhholds";
  // The entries of Combo_data_names.
  static const std::array<const char*, 12> kDataNames;
  // The entries of Combo_sql and the heading of each help page ("" for none).
  static const std::array<const char*, 6> kHelpPages;
  static const std::array<const char*, 6> kHelpHeadings;
  // The text of help page `page`.
  static const char* help_text(int32_t page);

  // Pass modes.
  static constexpr int32_t kCount = 0;
  static constexpr int32_t kUpdate = 1;
  static constexpr int32_t kDelete = -1;

  // The controls. `caret` is the insertion point in Text_query (characters from the start).
  std::string Text_query;
  int32_t caret = 0;
  int32_t Combo_data_names = -1;  // the chosen entry, -1 none
  std::array<bool, 2> Check_repeat_data_use{}, Check_repeat_res_use{}, Check_repeat_IP_use{},
      Check_repeat_mask_use{};
  bool Check_delete_data = false;
  std::string Text_count;
  bool Frame_help_visible = false;
  int32_t Combo_sql = 0;  // the help page shown

  // The SET list of the action boxes, "" when none is ticked.
  std::string set_list() const;

  // "Test This Query" (0) and "Apply the query" (1).
  void Command_test_query_Click(int32_t index, const commands::NodeCommandServices& services =
                                                   commands::program_node_command_services());
  // "Paste Name": the chosen column name at the caret.
  void Command_paste_name_Click();
  void Command_help_query_Click() { Frame_help_visible = true; }
  void Command_done_help_Click() { Frame_help_visible = false; }
  void Combo_sql_Click(int32_t page) { Combo_sql = page; }

  // The pass from tree node `node` in `mode` with the SET list (update) over the readings
  // that meet `condition`; adds the readings counted, updated or deleted to `count`.
  // Database errors are raised; the caller owns the transaction.
  static void assign_node_thresholds(const commands::SurveyTreeView& tree, int32_t node,
                                     int32_t mode, const std::string& set_list,
                                     const std::string& condition, long& count);
};

}  // namespace orvex::thresholds
