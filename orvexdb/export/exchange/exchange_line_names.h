// The names and the dipole length of one exchange-export line, from its labels and its
// first reading.
#pragma once

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::output {

// "Rx<rx>_Tx<tx>" when the receiver and transmitter lines differ or the survey is a
// gradient survey, else "Line_<rx>"; from the labels' file forms (line_name_file_form).
std::string exchange_line_name(std::string_view RxLine, std::string_view TxLine,
                               int32_t survey_type);

// The line's dipole length from the current (first) row: twice its TxDipole for CSEM,
// else |P2 - P1|; while not above 0 the first of |RxDipole|, TxDipole and Dipole that is
// given, and 100 when still not above 0. A Null electrode (or CSEM TxDipole) raises.
double line_dipole_length(kestrine::dao::Recordset& first_row, int32_t survey_type);

}  // namespace orvex::output
