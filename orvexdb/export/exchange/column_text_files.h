// The lines of the Geosoft/AMIRA, ASEG GDF and ASEG ESF data files: the header block of
// a survey line (title, line header, the ESF window lines, the name line; none in an
// ASEG GDF data file) and one data line per reading, to the line's own file and the
// all-lines file, whichever are open.
#pragma once

#include "export/exchange/column_list.h"
#include "export/exchange/column_text_headers.h"
#include "export/exchange/exchange_line.h"

#include <string>

namespace orvex::output {

// The title line of the line's run: "IP DATA FROM : ", the database, the version and
// the date, and the Mx interval where the format and survey have one.
std::string exchange_title_line(const ExchangeLine& line);
// What the line's header names (survey and data type, labels, dipole).
LineHeaderValues line_header_values(const ExchangeLine& line);

// The header block of a Geosoft/AMIRA or ASEG ESF line (title, line header, the ESF
// window lines, the name line of the columns) to the files that take it; an ASEG GDF
// data file has none.
void write_column_text_header(const ExchangeLine& line, const ExchangeColumnList& columns);

void write_column_text_line(ExchangeLine& line);

}  // namespace orvex::output
