// The texts of the reading selection's queries: the condition built from the window's
// choices, the node part from the window's survey tree and the geometric order.
#pragma once

#include "export/output_options.h"
#include "processing/nodes/node_tree.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// What the condition reads, apart from the press's options.
struct SelectionConditionInputs {
  int32_t current_data_type = 1;
  int32_t current_survey_type = 0;  // 0 for "All IP Data"
  int32_t survey_type_count = 0;
  int16_t has_tem_data = 0;
  int32_t used_window_set_count = 0;
  // The Data Sense list: whether an item is chosen, its item data and the item count.
  bool data_sense_chosen = false;
  int32_t data_sense_data = -999;
  int32_t data_sense_count = 0;
  // The window's dipole list (entry i for list item i + 1).
  std::vector<float> dipole_values;
  std::vector<bool> dipole_selected;
  int32_t selected_dipole_count = 0;
};

// " WHERE DataType = 1" and the further conditions, each appended as the query needs it.
std::string selection_condition(const SelectionConditionInputs& in, const OutputOptions& o);

// The same condition with the component as a bound value (" AND Component = ?"), so no
// text imported from an instrument file changes the statement; the column's own
// collation compares it without regard to case.
struct BoundCondition {
  std::string text;
  std::vector<kestrine::dao::Value> values;  // in the order of the text's placeholders
};

// One condition of a selection (its text without a leading AND, its placeholders bound
// to its values) and what a reading it leaves out is counted as ("of another array
// type"): the end messages count the readings each condition leaves out.
struct SelectionStep {
  std::string_view reason;
  BoundCondition condition;
};

// Adds the condition as a step when `text` (which may start with " AND ") holds one.
void add_selection_step(std::vector<SelectionStep>& steps, std::string_view reason,
                        std::string_view text, std::vector<kestrine::dao::Value> values = {});

// The steps joined by " AND ", in order, with their values.
BoundCondition joined_steps(const std::vector<SelectionStep>& steps);

// The conditions of bound_selection_condition (after its WHERE) as steps, in its order.
std::vector<SelectionStep> selection_condition_steps(const SelectionConditionInputs& in,
                                                     const OutputOptions& o);
BoundCondition bound_selection_condition(const SelectionConditionInputs& in,
                                         const OutputOptions& o);

// The n-level, pseudodepth and receiver-dipole conditions of the options and the dipole
// list, each number written by `number`.
std::string level_and_dipole_conditions(const SelectionConditionInputs& in, const OutputOptions& o,
                                        std::string (*number)(float));
// The same conditions as steps.
void add_level_and_dipole_steps(std::vector<SelectionStep>& steps,
                                const SelectionConditionInputs& in, const OutputOptions& o,
                                std::string (*number)(float));

// The IDs of the nodes the tree takes, as "12,15"; empty when it leaves none out (every
// node wanted), when it takes none, and without a tree.
std::string checked_node_ids(const processing::NodeTree* tree);

// The receiver-dipole condition: none when no size is chosen (below 0), the one size
// chosen, or every selected size of the dipole list; each written by `number`.
std::string rx_dipole_condition(float rx_dipole, const std::vector<float>& dipole_values,
                                const std::vector<bool>& dipole_selected,
                                int32_t selected_dipole_count, std::string (*number)(float));

// " AND Owner  IN(12,15)" when the tree leaves a node out, else " ".
std::string selection_node_part(const processing::NodeTree* tree);

// The ORDER BY that brings repeat readings of one geometry together.
std::string selection_order(bool swap_electrodes);

}  // namespace orvex::output
