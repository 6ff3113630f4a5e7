// The names of one transmitter/receiver line pair of a 2-D export: the pair taken from
// a line-list entry, the line numbers read from names and the pair's base file name;
// the file form of a line name and the pair's folder are the exports' own
// (output_file_names.h), which cleans the names that come from imported files before
// they become paths.
#pragma once

#include "export/output_file_names.h"
#include "export/selection/selection_condition.h"

#include <string>
#include <string_view>

namespace orvex::output {

// One line pair and the condition that selects its readings (without WHERE).
struct LinePair {
  std::string tx_line;
  double tx_line_number = 0;
  std::string tx_file_form;
  std::string rx_line;
  double rx_line_number = 0;
  std::string rx_file_form;
  BoundCondition clause;
};

// The receiver and transmitter names of a line-list text " Rx: <rx> Tx: <tx>": each the
// text after its ":" up to the first blank. Only for a text without a kept entry: names
// holding blanks or ":" cannot be read back from it.
void parse_line_entry(std::string_view entry, std::string& rx_line, std::string& tx_line);

// The number a line name begins with ("100N" 100, "-150.5E" -150.5); 0 when it begins
// with none ("L100").
double leading_line_number(std::string_view name);

// The pair's base file name from the file forms: "Rx<rx>_Tx<tx>" for two lines; for one
// line "Line_" and the line ("Line_100N"), a leading "-" turning the direction round
// ("-200E" gives "Line_200W"), a line not beginning with a digit as it stands, and an
// empty line "Line_".
std::string setup_line_file_name(std::string_view tx_line, std::string_view rx_line,
                                 std::string_view tx_file_form, std::string_view rx_file_form);

}  // namespace orvex::output
