// The work tables that remember, for the readings written to a 3-D inversion input,
// the line labels and electrode positions exactly as written, so that the result
// imports can find each datum's reading.
#pragma once

#include <string_view>

namespace orvex::output {

// Drops the table (name trimmed of blanks) when it exists and makes it again, empty:
// ID COUNTER, TxLine, RxLine, Tx2Line, Rx2Line TEXT(32), DownholeDataType LONG, C1, C2,
// P1, P2 and the X, Y, Z of C1, C2, P1 and P2 as DOUBLE, in that order. The shared
// locations recordset is closed. When the table existed, a failure of any step is
// passed over (noted in the debug log): a caller that then cannot use the table fails
// there. When it did not, a failed CREATE reaches the caller.
void create_inversion_locations_table(std::string_view table_name);

}  // namespace orvex::output
