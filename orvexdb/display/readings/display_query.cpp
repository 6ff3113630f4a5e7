#include "display/readings/display_query.h"

#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "display/node/node_display_state.h"
#include "util/numbers/number_format.h"
#include "view/view_state.h"

#include "base/number_format.h"
#include "dao/dao_value.h"

#include <charconv>
#include <cmath>

namespace orvex::display {

std::string shortest_single_text(float value) { return kestrine::base::shortest_float_text(value); }

std::string single_condition_text(double value, const char* pattern) {
  const float single = static_cast<float>(value);
  std::string text = util::format_pattern(value, pattern);
  float back = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
  if (ec == std::errc() && end == text.data() + text.size() && back == single) return text;
  return shortest_single_text(single);
}

namespace {

std::string component_condition(int32_t code) {
  switch (code) {
    case 1:
      return " AND Component = 'Ex'";
    case 2:
      return " AND Component = 'Ey'";
    case 3:
      return " AND Component = 'Ez'";
    case 4:
      return " AND Component = 'ETotal'";
    default:
      return " AND Component = 'Vxy'";
  }
}

}  // namespace

void build_display_data_query(std::string& chSQLQ) {
  const view::ViewState& s = view::view_state();
  const DisplayControls& c = display_controls();
  std::string q;
  if (s.display_survey_type >= 0)
    q = "SurveyType = " + std::to_string(s.display_survey_type) +
        " AND DataType = " + std::to_string(s.display_data_type);
  else
    q = "DataType = " + std::to_string(s.display_data_type);

  if (c.Combo_frequency.count() > 0 && s.display_data_type == db::DataType::FrequencyDomain &&
      s.selected_frequency_index > 0) {
    // The list's texts are single-precision values; the stored column is a Single.
    const float single = static_cast<float>(s.selected_frequency);
    q += " AND TxFreq = " + (static_cast<double>(single) == s.selected_frequency
                                 ? shortest_single_text(single)
                                 : kestrine::dao::format_number(s.selected_frequency));
  }

  const struct {
    const char* column;
    const std::string& name;
    const ListControl& list;
  } lines[] = {{"RxLine", s.selected_rx_lines[0], c.Combo_Rx_line[0]},
               {"Rx2Line", s.selected_rx_lines[1], c.Combo_Rx_line[1]},
               {"TxLine", s.selected_tx_lines[0], c.Combo_Tx_line[0]},
               {"Tx2Line", s.selected_tx_lines[1], c.Combo_Tx_line[1]}};
  for (const auto& line : lines)
    if (!line.name.empty() && line.list.count() > 0)
      q += std::string(" AND ") + line.column + " = " + db::quoted_criteria_text(line.name);

  const ListControl& sense = c.Combo_reading_sense;
  if (sense.index() > 0) {
    if (s.display_survey_type == db::SurveyType::Rip ||
        s.display_survey_type == db::SurveyType::Csem)
      q += component_condition(s.selected_reading_sense);
    else if (s.display_survey_type == db::SurveyType::Tem)
      q += " AND Gain = " + shortest_single_text(static_cast<float>(sense.data()));
    else
      q += " AND ReadingSense = " + std::to_string(s.selected_reading_sense);
  } else if (s.display_survey_type == db::SurveyType::Tem) {
    q += " AND Gain > 0 ";
  }

  if (s.selected_rx_dipole_index > 0)
    q += " AND RxDipole = " + single_condition_text(s.selected_rx_dipole, "0.00");
  if (s.selected_time_windows > 0)
    q += " AND TimeWindows = " + std::to_string(s.selected_time_windows);
  if (s.selected_file_id > 0) q += " AND SurveyFileID = " + std::to_string(s.selected_file_id);
  chSQLQ = q;
}

}  // namespace orvex::display
