// The columns of a reading's four electrodes: each electrode's name (its station column
// and the prefix of its position columns) with the line label and line number it lies on.
#pragma once

#include <array>

namespace orvex::output {

struct ElectrodeLineColumns {
  const char* name;  // C1, C2, P1, P2
  const char* line;
  const char* line_number;
};

inline constexpr std::array<ElectrodeLineColumns, 4> electrode_line_columns{
    {{"C1", "TxLine", "TxLineNumber"},
     {"C2", "Tx2Line", "Tx2LineNumber"},
     {"P1", "RxLine", "RxLineNumber"},
     {"P2", "Rx2Line", "Rx2LineNumber"}}};

}  // namespace orvex::output
