#include "export/twod/twod_selection.h"

#include "base/pattern_format.h"
#include "export/output_numbers.h"
#include "export/output_left_out.h"
#include "export/output_options.h"
#include "export/selection/selection_census.h"

#include "base/plain_numbers.h"
#include "db/readings/survey_types.h"

namespace orvex::output {

namespace {

// A limit or dipole as the condition writes it: a blank before a value that is not
// negative, up to 7 significant digits, no leading zero (" .5", " 50").
std::string limit_text(float value) { return kestrine::base::plain_number_text(value); }

using kestrine::base::one_decimal;

bool sense_applies(TwoDWriterKind writer, int32_t survey_type) {
  using db::SurveyType;
  const SurveyType t = db::as_survey_type(survey_type);
  if (writer == TwoDWriterKind::Ondrel)
    return t == SurveyType::PoleDipole || t == SurveyType::DipolePole;
  return t == SurveyType::DipoleDipole || t == SurveyType::PoleDipole ||
         t == SurveyType::PolePole || t == SurveyType::DipolePole;
}

// The pair's lines as bound values: a label may hold quotes or a NUL.
void add_pair_condition(BoundCondition& c, std::string_view tx_line, std::string_view rx_line) {
  c.text += "TxLine = ? AND RxLine = ?";
  c.values.emplace_back(std::string(tx_line));
  c.values.emplace_back(std::string(rx_line));
}

}  // namespace

ClipWindow clip_window(double min_x, double max_x, double min_y, double max_y) {
  return {(max_x + min_x) / 2, (max_x - min_x) / 2, (max_y + min_y) / 2, (max_y - min_y) / 2};
}

namespace {

// The clause's conditions in its order; those that choose the lines and nodes carry no
// reason.
std::vector<SelectionStep> twod_selection_parts(const TwoDClauseInputs& in,
                                                std::string_view tx_line,
                                                std::string_view rx_line) {
  const OutputOptions& o = in.options;
  const SelectionConditionInputs& w = in.choices->condition;
  std::vector<SelectionStep> parts;
  add_selection_step(parts, kLeftOtherDataType,
                     "DataType = " + std::to_string(w.current_data_type));
  if (w.current_survey_type < 1)
    add_selection_step(parts, kLeftOtherArrayType,
                       "SurveyType <> " + std::to_string(db::code(db::SurveyType::Tem)));
  else
    add_selection_step(parts, kLeftOtherArrayType,
                       "SurveyType = " + std::to_string(w.current_survey_type));
  if (w.data_sense_chosen && sense_applies(in.writer, w.current_survey_type)) {
    if (w.data_sense_data == 1) add_selection_step(parts, kLeftOtherSense, "ReadingSense > 0");
    if (w.data_sense_data == 0) add_selection_step(parts, kLeftOtherSense, "ReadingSense = 0");
    if (w.data_sense_data == -1) add_selection_step(parts, kLeftOtherSense, "ReadingSense < 0");
  }
  if (in.pair_fragment) {
    BoundCondition pair;
    add_pair_condition(pair, tx_line, rx_line);
    add_selection_step(parts, {}, pair.text, std::move(pair.values));
  }
  if (o.clip_to_limits != 0 && in.choices->use_output_transform == 0) {
    const bool map = o.coordinate_mode == 1;
    const std::string x = map ? "MapPlotPointX" : "PlotPointX";
    const std::string y = map ? "MapPlotPointY" : "PlotPointY";
    add_selection_step(parts, kLeftOutsideClip,
                       "Abs(" + x + " - " + one_decimal(in.clip.centre_x) + ") < " +
                           one_decimal(in.clip.half_width_x) + " And Abs(" + y + " - " +
                           one_decimal(in.clip.centre_y) + ") < " +
                           one_decimal(in.clip.half_width_y));
  }
  add_level_and_dipole_steps(parts, w, o, limit_text);
  if (in.writer != TwoDWriterKind::Ondrel && !in.node_list.empty())
    add_selection_step(parts, {}, "Owner IN(" + in.node_list + ")");
  return parts;
}

}  // namespace

BoundCondition twod_selection_clause(const TwoDClauseInputs& in, std::string_view tx_line,
                                     std::string_view rx_line) {
  return joined_steps(twod_selection_parts(in, tx_line, rx_line));
}

void count_twod_selection(LeftOutTally& tally, const TwoDClauseInputs& in, std::string_view tx_line,
                          std::string_view rx_line) {
  std::vector<SelectionStep> chosen, steps;
  for (SelectionStep& s : twod_selection_parts(in, tx_line, rx_line))
    (s.reason.empty() ? chosen : steps).push_back(std::move(s));
  count_selection_steps(tally, joined_steps(chosen), steps);
}

std::string twod_line_pair_query(TwoDWriterKind writer, std::string_view node_list) {
  std::string q =
      "SELECT DISTINCT RxLine,RxLineNumber,TxLine,TxLineNumber FROM [Readings Data Table]";
  if (writer == TwoDWriterKind::Davo2z && !node_list.empty())
    q += " WHERE Owner IN(" + std::string(node_list) + ")";
  return q + " ORDER BY RxLineNumber,TxLineNumber";
}

BoundCondition twod_reading_query(TwoDWriterKind writer, const BoundCondition& clause,
                                  std::string_view tx_line, std::string_view rx_line,
                                  int32_t survey_type, bool swap_electrodes) {
  std::string order;
  if (survey_type == db::code(db::SurveyType::Tem))
    order = " ORDER BY P1";
  else if (writer == TwoDWriterKind::Davo2z && swap_electrodes)
    order = " ORDER BY P1,C1";
  else
    order = " ORDER BY C1,P1";
  BoundCondition q;
  if (writer == TwoDWriterKind::Res2d) {
    q.text = "SELECT * FROM [Readings Data Table] WHERE ";
    add_pair_condition(q, tx_line, rx_line);
    q.text += " AND ";
  } else {
    q.text = " SELECT * FROM [Readings Data Table] WHERE ";
  }
  q.text += clause.text + order;
  q.values.insert(q.values.end(), clause.values.begin(), clause.values.end());
  return q;
}

}  // namespace orvex::output
