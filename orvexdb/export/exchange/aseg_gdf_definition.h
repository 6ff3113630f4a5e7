// The definition file (".dfn") of an ASEG GDF data file: the comment record and one
// numbered DEFN line per field of the data records. The fields are the columns of the
// line's column list, the same list its data lines are written from, so every field
// has the name, width and decimals of its cell, in the order of the cells.
#pragma once

#include "export/exchange/column_list.h"
#include "export/exchange/exchange_line.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::output {

// The field text of a column after "DEFN <n>": " ST=RECD,RT=; C1: F10.1: NAME=Current
// Electrode #1, NULL=-99999". A window column names its width (ms) at the end.
std::string gdf_field_text(const ExchangeColumn& column, const ColumnVariant& variant,
                           const std::vector<float>& window_widths);

// The lines of the definition file of the columns, the comment record first.
std::vector<std::string> gdf_definition_lines(const ExchangeColumnList& columns,
                                              const ColumnVariant& variant,
                                              const std::vector<float>& window_widths);

// Writes the definition of the line's data records to `luf`; NumGDFCols ends as the
// number of fields of a record. The output windows are those of the current window set.
void output_dfn_file_header(OutputFile& luf, const ExchangeLine& line, int32_t& NumGDFCols);

// The writer of the format table's definition slot.
void write_gdf_definition(OutputFile& file, const ExchangeLine& line);

}  // namespace orvex::output
