// The columns of the column text files (Geosoft/AMIRA, ASEG GDF, E3D CSEM, ASEG ESF):
// for each variant of a line (coordinates, survey type, data type, elevations, options)
// one list of columns, each with its name, the piece of the name line that heads it,
// its width in a data line and the writer of its cell. The name line, the electrode
// block and the data line of a reading all follow the one list, so the headings, the
// definition fields built from it and the cells never disagree.
#pragma once

#include "export/exchange/exchange_line.h"
#include "export/exchange/line_entry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// What decides a line's columns.
struct ColumnVariant {
  int32_t format_code = 0;  // an OutputFormatCode
  int32_t survey_type = 0;
  int32_t data_type = 1;
  bool map = false;  // "Map coordinates"
  bool elevations =
      false;  // elevations written: more than one elevation point, "Use elevation data"
  bool inversion = false;    // "Output Inversion results"
  bool flag_values = false;  // "Output Flag Values" (the flag columns)
  bool emc = false;          // "Output EM Corrected data"
  bool average = false;
  bool positive_mx_only = false;
  bool secondary = false;
  bool has_crx = false;       // some reading of the database has a contact resistance
  bool ignore_fixed = false;  // "Ignore Fixed Electrode coords"
  bool east_west = false;     // the receiver label ends in "E" or "W"
  std::string null_text;
  std::string current_prefix = "C", potential_prefix = "P";
  int32_t window_count = 0;  // the output windows (or frequencies)
  // Characters of the widest line label the line fields of an ASEG GDF record hold.
  int32_t line_label_width = kLineLabelWidth;
};

// A cell's text from the reading.
using ColumnCell = std::function<std::string(const LineEntry&)>;

struct ExchangeColumn {
  std::string name;              // its own name ("C1X", "TxLine", "RxDipole", "IP3")
  std::string heading;           // its piece of the name line, the blanks before it included
  int32_t width = 11;            // characters of its cell, its blank included
  std::string pattern;           // the number pattern of its value; empty for a text or a flag
  bool electrode_block = false;  // one of the electrode columns every data line begins with
  // Its cell; empty for the columns whose values a line writer of its own fills (the
  // values of the RIP station lines).
  ColumnCell cell;
};
using ExchangeColumnList = std::vector<ExchangeColumn>;

// The list of the variant.
ExchangeColumnList exchange_columns(const ColumnVariant& variant);

// The name line: the headings one after the other.
std::string name_line(const ExchangeColumnList& columns);
// The electrode block of a reading, and its whole data line.
std::string electrode_block(const ExchangeColumnList& columns, const LineEntry& reading);
std::string data_line(const ExchangeColumnList& columns, const LineEntry& reading);

// The press's survey and data types (its selection condition's) that a variant reads.
struct ColumnTypes {
  int32_t survey_type = 0;
  int32_t data_type = 1;
};

// The variant of the line from the options, the survey and data type, the program
// preferences and the line's output elevation list; `hasCRx` and `doFlagValues` as
// the name line's arguments.
ColumnVariant column_variant(std::string_view Rxch, bool hasCRx, bool doFlagValues,
                             std::string_view null_text, const OutputElevationList& elevations,
                             const OutputOptions& o, ColumnTypes types);
ColumnVariant column_variant(const ExchangeLine& line);

// The name line of the current line.
void setup_geosoft_name_line(const std::string& Rxch, int16_t hasCRx, int16_t doFlagValues,
                             const OutputElevationList& elevations, const OutputOptions& o,
                             ColumnTypes types, std::string& chline);
// The electrode block of one reading of the current line.
void format_electrode_columns(const LineEntry& reading, const std::string& null_text,
                              const OutputElevationList& elevations, const OutputOptions& o,
                              ColumnTypes types, std::string& columns);

}  // namespace orvex::output
