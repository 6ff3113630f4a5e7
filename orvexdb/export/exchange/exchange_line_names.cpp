#include "export/exchange/exchange_line_names.h"

#include "export/output_file_names.h"
#include "export/selection/reading_fields.h"

#include "db/readings/survey_types.h"

#include <cmath>

namespace orvex::output {

std::string exchange_line_name(std::string_view RxLine, std::string_view TxLine,
                               int32_t survey_type) {
  const std::string rx = line_name_file_form(RxLine);
  if (RxLine != TxLine || survey_type == db::SurveyType::GradientArray)
    return "Rx" + rx + "_Tx" + line_name_file_form(TxLine);
  return "Line_" + rx;
}

double line_dipole_length(kestrine::dao::Recordset& first_row, int32_t survey_type) {
  double d = survey_type == db::SurveyType::Csem ? 2 * required_field_number(first_row, "TxDipole")
                                                 : std::abs(required_field_number(first_row, "P2") -
                                                            required_field_number(first_row, "P1"));
  auto given = [&](const char* column) { return !first_row.Fields(column).value().is_null(); };
  if (!(d > 0) && given("RxDipole")) d = std::abs(first_row.Fields("RxDipole").value().as_double());
  if (!(d > 0) && given("TxDipole")) d = first_row.Fields("TxDipole").value().as_double();
  if (!(d > 0) && given("Dipole")) d = first_row.Fields("Dipole").value().as_double();
  return d > 0 ? d : 100;
}

}  // namespace orvex::output
