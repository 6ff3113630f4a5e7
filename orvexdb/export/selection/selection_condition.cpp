#include "export/selection/selection_condition.h"

#include "processing/nodes/checked_nodes.h"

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

// Whether the condition takes one array type of several.
bool tests_array_type(const SelectionConditionInputs& in) {
  return in.survey_type_count > 1 && in.current_survey_type > 0;
}

// The conditions before the component's; `other_type` turns the array-type test round.
std::string condition_head(const SelectionConditionInputs& in, const OutputOptions& o,
                           bool other_type = false) {
  std::string c = " WHERE DataType = " + std::to_string(in.current_data_type);
  if (in.survey_type_count > 1) {
    if (in.current_survey_type > 0)
      c += (other_type ? " AND SurveyType <> " : " AND SurveyType = ") +
           std::to_string(in.current_survey_type);
    else if (in.has_tem_data)
      c += " AND SurveyType <> " + std::to_string(db::code(db::SurveyType::Tem));
  }
  if (o.time_window_set_id > 0 && in.used_window_set_count > 1)
    c += " AND TimeWindows = " + std::to_string(o.time_window_set_id);
  return c;
}

// The conditions after the component's.
std::string condition_tail(const SelectionConditionInputs& in, const OutputOptions& o) {
  std::string c;
  if (in.data_sense_chosen && sense_applies(in.current_survey_type) && in.data_sense_count > 2) {
    if (in.data_sense_data == 1) c += " AND ReadingSense > 0";
    if (in.data_sense_data == -1) c += " AND ReadingSense < 0";
    if (in.data_sense_data == 0) c += " AND ReadingSense = 0";
  }
  return c + level_and_dipole_conditions(in, o, short_form);
}

}  // namespace

std::string selection_condition(const SelectionConditionInputs& in, const OutputOptions& o) {
  const std::string& component = o.component;
  std::string c = condition_head(in, o);
  if (!component.empty()) c += " AND Component = " + db::quoted_text(component, '"');
  return c + condition_tail(in, o);
}

namespace {

BoundCondition bound_condition(const SelectionConditionInputs& in, const OutputOptions& o,
                               bool other_type) {
  const std::string& component = o.component;
  BoundCondition c{condition_head(in, o, other_type), {}};
  if (!component.empty()) {
    c.text += " AND Component = ?";
    c.values.emplace_back(component);
  }
  c.text += condition_tail(in, o);
  return c;
}

}  // namespace

BoundCondition bound_selection_condition(const SelectionConditionInputs& in,
                                         const OutputOptions& o) {
  return bound_condition(in, o, false);
}

std::optional<BoundCondition> other_array_type_condition(const SelectionConditionInputs& in,
                                                         const OutputOptions& o) {
  if (!tests_array_type(in)) return std::nullopt;
  return bound_condition(in, o, true);
}

std::string level_and_dipole_conditions(const SelectionConditionInputs& in, const OutputOptions& o,
                                        std::string (*number)(float)) {
  std::string c;
  if (o.min_n_level > 0) c += " AND NLevel >= " + number(o.min_n_level);
  if (o.max_n_level > 0) c += " AND NLevel <= " + number(o.max_n_level);
  if (o.min_pseudodepth > 0) c += " AND PseudoDepth >= " + number(o.min_pseudodepth);
  if (o.max_pseudodepth > 0) c += " AND PseudoDepth <= " + number(o.max_pseudodepth);
  return c + rx_dipole_condition(o.rx_dipole, in.dipole_values, in.dipole_selected,
                                 in.selected_dipole_count, number);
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
