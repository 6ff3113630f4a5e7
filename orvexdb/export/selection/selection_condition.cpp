#include "export/selection/selection_condition.h"

#include "export/output_left_out.h"
#include "processing/nodes/checked_nodes.h"

#include "base/text.h"

#include "db/quoted_text.h"

#include "db/readings/survey_types.h"

#include <charconv>
#include <string_view>

namespace orvex::output {

namespace {

// A single in the shortest decimal form that reads back to it, without an exponent
// ("50", "2.5"), with a blank in front when it is not negative.
std::string short_form(float value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
  return (value < 0 ? "" : " ") + std::string(text, end);
}

bool sense_applies(int32_t survey_type) {
  using db::SurveyType;
  const SurveyType t = db::as_survey_type(survey_type);
  return t == SurveyType::DipoleDipole || t == SurveyType::PoleDipole ||
         t == SurveyType::PolePole || t == SurveyType::DipolePole;
}

// The conditions in the query's order; the component is a bound value unless
// `quoted_component`.
std::vector<SelectionStep> condition_steps(const SelectionConditionInputs& in,
                                           const OutputOptions& o, bool quoted_component) {
  std::vector<SelectionStep> steps;
  add_selection_step(steps, kLeftOtherDataType,
                     "DataType = " + std::to_string(in.current_data_type));
  if (in.survey_type_count > 1) {
    if (in.current_survey_type > 0)
      add_selection_step(steps, kLeftOtherArrayType,
                         "SurveyType = " + std::to_string(in.current_survey_type));
    else if (in.has_tem_data)
      add_selection_step(steps, kLeftOtherArrayType,
                         "SurveyType <> " + std::to_string(db::code(db::SurveyType::Tem)));
  }
  if (o.time_window_set_id > 0 && in.used_window_set_count > 1)
    add_selection_step(steps, kLeftOtherWindowSet,
                       "TimeWindows = " + std::to_string(o.time_window_set_id));
  if (!o.component.empty()) {
    if (quoted_component)
      add_selection_step(steps, kLeftOtherComponent,
                         "Component = " + db::quoted_text(o.component, '"'));
    else
      add_selection_step(steps, kLeftOtherComponent, "Component = ?", {o.component});
  }
  if (in.data_sense_chosen && sense_applies(in.current_survey_type) && in.data_sense_count > 2) {
    if (in.data_sense_data == 1) add_selection_step(steps, kLeftOtherSense, "ReadingSense > 0");
    if (in.data_sense_data == -1) add_selection_step(steps, kLeftOtherSense, "ReadingSense < 0");
    if (in.data_sense_data == 0) add_selection_step(steps, kLeftOtherSense, "ReadingSense = 0");
  }
  add_level_and_dipole_steps(steps, in, o, short_form);
  return steps;
}

// " WHERE " and the steps joined as the query has always written them.
BoundCondition where_clause(const std::vector<SelectionStep>& steps) {
  BoundCondition c = joined_steps(steps);
  c.text = " WHERE " + c.text;
  return c;
}

}  // namespace

void add_selection_step(std::vector<SelectionStep>& steps, std::string_view reason,
                        std::string_view text, std::vector<kestrine::dao::Value> values) {
  std::string_view condition = kestrine::base::trim_blanks(text);
  if (condition.size() > 4 &&
      (condition.substr(0, 4) == "AND " || condition.substr(0, 4) == "And "))
    condition = kestrine::base::trim_blanks(condition.substr(4));
  if (condition.empty()) return;
  steps.push_back({reason, {std::string(condition), std::move(values)}});
}

BoundCondition joined_steps(const std::vector<SelectionStep>& steps) {
  BoundCondition all;
  for (const SelectionStep& s : steps) {
    if (!all.text.empty()) all.text += " AND ";
    all.text += s.condition.text;
    all.values.insert(all.values.end(), s.condition.values.begin(), s.condition.values.end());
  }
  return all;
}

std::vector<SelectionStep> selection_condition_steps(const SelectionConditionInputs& in,
                                                     const OutputOptions& o) {
  return condition_steps(in, o, false);
}

std::string selection_condition(const SelectionConditionInputs& in, const OutputOptions& o) {
  return where_clause(condition_steps(in, o, true)).text;
}

BoundCondition bound_selection_condition(const SelectionConditionInputs& in,
                                         const OutputOptions& o) {
  return where_clause(condition_steps(in, o, false));
}

void add_level_and_dipole_steps(std::vector<SelectionStep>& steps,
                                const SelectionConditionInputs& in, const OutputOptions& o,
                                std::string (*number)(float)) {
  if (o.min_n_level > 0)
    add_selection_step(steps, kLeftOutsideLevels, "NLevel >= " + number(o.min_n_level));
  if (o.max_n_level > 0)
    add_selection_step(steps, kLeftOutsideLevels, "NLevel <= " + number(o.max_n_level));
  if (o.min_pseudodepth > 0)
    add_selection_step(steps, kLeftOutsideDepths, "PseudoDepth >= " + number(o.min_pseudodepth));
  if (o.max_pseudodepth > 0)
    add_selection_step(steps, kLeftOutsideDepths, "PseudoDepth <= " + number(o.max_pseudodepth));
  add_selection_step(steps, kLeftOtherDipole,
                     rx_dipole_condition(o.rx_dipole, in.dipole_values, in.dipole_selected,
                                         in.selected_dipole_count, number));
}

std::string level_and_dipole_conditions(const SelectionConditionInputs& in, const OutputOptions& o,
                                        std::string (*number)(float)) {
  std::vector<SelectionStep> steps;
  add_level_and_dipole_steps(steps, in, o, number);
  std::string c;
  for (const SelectionStep& s : steps) c += " AND " + s.condition.text;
  return c;
}

std::string rx_dipole_condition(float rx_dipole, const std::vector<float>& dipole_values,
                                const std::vector<bool>& dipole_selected,
                                int32_t selected_dipole_count, std::string (*number)(float)) {
  if (rx_dipole < 0) return {};
  if (selected_dipole_count < 2) return " AND RxDipole = " + number(rx_dipole);
  std::string c;
  bool first = true;
  for (std::size_t i = 0; i < dipole_values.size() && i < dipole_selected.size(); ++i) {
    if (!dipole_selected[i]) continue;
    c += (first ? " AND (RxDipole = " : " OR RxDipole = ") + number(dipole_values[i]);
    first = false;
  }
  if (!first) c += ")";
  return c;
}

std::string checked_node_ids(const processing::NodeTree* tree) {
  if (tree == nullptr) return {};
  int32_t listed = 0, left_out = 0;
  std::string nodes;
  processing::get_checked_node_list(*tree, listed, left_out, nodes);
  return left_out > 0 ? nodes : std::string();
}

std::string selection_node_part(const processing::NodeTree* tree) {
  const std::string nodes = checked_node_ids(tree);
  return nodes.empty() ? " " : " AND Owner  IN(" + nodes + ")";
}

std::string selection_order(bool swap_electrodes) {
  return swap_electrodes
             ? " ORDER BY SurveyType,P1X,P1Y,P1Depth,P2X,P2Y,P2Depth,C1X,C1Y,C1Depth,C2X,C2Y,"
               "C2Depth"
             : " ORDER BY SurveyType,C1X,C1Y,C1Depth,C2X,C2Y,C2Depth,P1X,P1Y,P1Depth,P2X,P2Y,"
               "P2Depth";
}

}  // namespace orvex::output
