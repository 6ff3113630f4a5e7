// The lines of the Geosoft/AMIRA, ASEG GDF and ASEG ESF data files: the header block of
// a survey line (title, line header, the ESF window lines, the name line; none in an
// ASEG GDF data file) and one data line per reading, to the line's own file and the
// all-lines file, whichever are open.
#pragma once

#include "export/exchange/exchange_line.h"

namespace orvex::output {

void write_column_text_line(ExchangeLine& line);

}  // namespace orvex::output
