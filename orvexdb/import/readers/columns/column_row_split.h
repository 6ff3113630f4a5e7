// How a line of a column file splits into its values, by the file's header kind: the data
// rows, the sample row of the header scan and the column-name line all split the same
// way, so that name k, sample k and value k belong to one column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

// The values of a data row (or of the sample row): up to each "," in an EVENT NO file;
// tokens in GDD and SMARTem24 files (in a GDD file a direction letter standing alone
// after a value belongs to that value and is dropped); otherwise the fields of the line
// (at its commas when it holds one, else at blanks), a VULCAN line first having its date
// and time rewritten (unless `rewrite_dates` is false); a VULCAN line without them throws
// std::invalid_argument.
std::vector<std::string> split_column_row(const std::string& line, bool rewrite_dates = true);

// The values of a data row, split as split_column_row splits it, into values[1],
// values[2], ...: their count. The fields of a row of values apart at its commas, with no
// quote in it, are written in place, with no list made for them. A row of more than `most`
// values leaves `values` as it was and throws std::length_error.
int32_t split_column_row_into(const std::string& line, std::vector<std::string>& values,
                              int32_t most);

// The names of a column-name line, split as the rows under it are. A TDIP name that
// begins with "Vs.mag" becomes "VS" and the rest of the name.
std::vector<std::string> split_column_names(const std::string& line);

}  // namespace orvex::import
