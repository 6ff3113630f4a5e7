#include "export/res3d_old/old_res3d_queries.h"

#include "export/output_left_out.h"
#include "export/output_options.h"
#include "export/selection/selection_census.h"

#include "db/readings/survey_types.h"
#include "util/numbers/number_format.h"

#include <charconv>

namespace orvex::output {

namespace {

// The shortest decimal text that reads back to the single.
std::string shortest(float value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string code_text(int32_t code) { return util::format_pattern(code, "0"); }

bool takes_sense(int32_t survey_type) {
  using db::SurveyType;
  switch (db::as_survey_type(survey_type)) {
    case SurveyType::DipoleDipole:
    case SurveyType::PoleDipole:
    case SurveyType::PolePole:
    case SurveyType::DipolePole:
      return true;
    default:
      return false;
  }
}

std::string sense_condition(const SelectionConditionInputs& in) {
  if (!in.data_sense_chosen || !takes_sense(in.current_survey_type)) return {};
  switch (in.data_sense_data) {
    case 1:
      return " AND ReadingSense > 0";
    case 0:
      return " AND ReadingSense = 0";
    case -1:
      return " AND ReadingSense < 0";
    default:
      return {};
  }
}

std::string dipole_condition(const SelectionConditionInputs& in, const OutputOptions& o) {
  const float first = o.rx_dipole;
  if (first < 0) return {};
  if (in.selected_dipole_count < 2) return " AND RxDipole = " + shortest(first);
  std::string c;
  for (std::size_t i = 0; i < in.dipole_values.size() && i < in.dipole_selected.size(); ++i) {
    if (!in.dipole_selected[i]) continue;
    c += (c.empty() ? " AND (RxDipole = " : " OR RxDipole = ") + shortest(in.dipole_values[i]);
  }
  return c.empty() ? c : c + ")";
}

std::string plot_point_tests(const OldRes3dPlotColumns& p, const char* x_minus) {
  return " AND ABS(" + p.x + x_minus + "99999)>1 AND ABS(" + p.y + " - 99999)>1";
}

// With an active transform the stored plot points are not in the clip window's
// coordinates: only the count and the electrode test apply it then.
std::string readings_clip(const SelectionChoices& choices, const OutputOptions& o) {
  if (!o.clip_to_limits || choices.use_output_transform) return {};
  return plot_point_clip_condition(old_res3d_plot_columns(o), choices.clip_min_x,
                                   choices.clip_max_x, choices.clip_min_y, choices.clip_max_y);
}

}  // namespace

OldRes3dPlotColumns old_res3d_plot_columns(const OutputOptions& o) {
  return plot_point_columns(o.coordinate_mode);
}

namespace {

// The conditions both queries share after the data type and plot-point tests, the chosen
// line aside, each with what it leaves out.
std::vector<SelectionStep> shared_steps(const SelectionChoices& choices, const OutputOptions& o) {
  const SelectionConditionInputs& in = choices.condition;
  std::vector<SelectionStep> steps;
  add_selection_step(steps, kLeftOtherArrayType,
                     in.current_survey_type < 1
                         ? "SurveyType <> " + code_text(db::code(db::SurveyType::Tem))
                         : "SurveyType = " + code_text(in.current_survey_type));
  // One sense rule for both queries, so the count and the readings agree.
  add_selection_step(steps, kLeftOtherSense, sense_condition(in));
  const struct {
    float value;
    const char* text;
    std::string_view reason;
  } limits[] = {{o.min_n_level, "NLevel >= ", kLeftOutsideLevels},
                {o.max_n_level, "NLevel <= ", kLeftOutsideLevels},
                {o.min_pseudodepth, "PseudoDepth >= ", kLeftOutsideDepths},
                {o.max_pseudodepth, "PseudoDepth <= ", kLeftOutsideDepths}};
  for (const auto& l : limits)
    if (l.value > 0) add_selection_step(steps, l.reason, l.text + shortest(l.value));
  add_selection_step(steps, kLeftOtherDipole, dipole_condition(in, o));
  return steps;
}

}  // namespace

std::string old_res3d_conditions(const SelectionChoices& choices, const OutputOptions& o) {
  std::string c;
  for (const SelectionStep& s : shared_steps(choices, o)) c += " AND " + s.condition.text;
  return c + chosen_line_condition(choices).text;
}

void count_old_res3d_selection(LeftOutTally& tally, const SelectionChoices& choices,
                               const OutputOptions& o) {
  BoundCondition chosen = chosen_line_condition(choices);
  std::vector<SelectionStep> line;
  add_selection_step(line, "chosen", chosen.text + old_res3d_owner_condition(choices.tree),
                     chosen.values);
  std::vector<SelectionStep> steps;
  add_selection_step(steps, kLeftOtherDataType,
                     "DataType = " + code_text(choices.condition.current_data_type));
  add_selection_step(steps, kLeftWithoutPlotPoint,
                     plot_point_tests(old_res3d_plot_columns(o), " - "));
  for (SelectionStep& s : shared_steps(choices, o)) steps.push_back(std::move(s));
  add_selection_step(steps, kLeftOutsideClip, readings_clip(choices, o));
  count_selection_steps(tally, line.empty() ? BoundCondition{} : line[0].condition, steps);
}

std::string old_res3d_owner_condition(const processing::NodeTree* tree) {
  const std::string nodes = checked_node_ids(tree);
  return nodes.empty() ? nodes : " AND Owner IN(" + nodes + ")";
}

std::string old_res3d_count_query(const SelectionChoices& choices, const OutputOptions& o) {
  const OldRes3dPlotColumns p = old_res3d_plot_columns(o);
  return "SELECT DISTINCT " + p.x + "," + p.y + " FROM [Readings Data Table] WHERE DataType = " +
         code_text(choices.condition.current_data_type) + plot_point_tests(p, " -") +
         old_res3d_conditions(choices, o) + old_res3d_owner_condition(choices.tree);
}

std::string old_res3d_readings_query(const SelectionChoices& choices, const OutputOptions& o) {
  const OldRes3dPlotColumns p = old_res3d_plot_columns(o);
  std::string q = "SELECT * FROM [Readings Data Table] WHERE DataType = " +
                  code_text(choices.condition.current_data_type) + plot_point_tests(p, " - ") +
                  old_res3d_conditions(choices, o);
  return q + readings_clip(choices, o) + old_res3d_owner_condition(choices.tree) +
         " ORDER BY TxLineNumber,C1,C2,RxLineNumber,P1,P2";
}

std::vector<kestrine::dao::Value> old_res3d_query_values(const SelectionChoices& choices) {
  return chosen_line_condition(choices).values;
}

}  // namespace orvex::output
