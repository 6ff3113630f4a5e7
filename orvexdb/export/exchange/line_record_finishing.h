// The line's entries after the walk: whether the line is worth writing, means of every
// summed value, default errors, model differences and, for frequency-domain data, the
// averaged window table with its decoupled first row. Also the merged window set that
// three-frequency output needs, prepared before the walk.
#pragma once

#include "export/output_left_out.h"
#include "export/output_options.h"

#include "dao/dao.h"
#include "processing/decay/chargeability_rules.h"

#include <cstdint>

namespace orvex::output {

// The decoupling rows of a line and the number of merged frequency sets.
struct LineDataMatrix;

struct LineWindowSets {
  int32_t numWin = 0;  // 3 when three window sets were merged, else 0
  int32_t r1 = 2, r2 = 3, r3 = 4;
};

// For frequency-domain data other than RIP with merged output asked for: the distinct
// window sets of the selection's rows; exactly three are merged into the current window
// set (the output windows), from the stored sets of `window_sets`.
LineWindowSets prepare_line_window_sets(kestrine::dao::Recordset& selection,
                                        kestrine::dao::Recordset& window_sets, int32_t data_type,
                                        int32_t survey_type, const OutputOptions& o);

struct LineFinishInputs {
  LineWindowSets sets;
  int32_t data_type = 1;          // current_data_type
  int32_t indDataType = 1;        // DataType of the last reading the walk accepted
  bool resistivity_only = false;  // the Output Data list on "Resistivity Only"
};

// Finishes entries 1 to line_entry_count of the line's matrix in place; false (nothing
// changed) when the line has nothing worth writing; by the run's options.
bool finish_line_records(LineDataMatrix& m, const LineFinishInputs& in, const OutputOptions& o);

// What a written line's file leaves out of its finished entries or writes as missing,
// counted by reason into `tally`: its averaged entries not in use where the file leaves
// those out, and as missing the resistivities it lacks and, where the file has an Mx,
// the chargeabilities (the column text files leave out an Mx of 0 or less when only
// positive Mx are written). Each entry is counted under one heading: an entry left out
// is not written as missing too.
struct LineMissingRules {
  bool column_text = false;  // the file leaves out averaged entries not in use
  bool has_mx = true;        // the file has a chargeability for each entry
};
void count_line_missing(LeftOutTally& tally, const LineDataMatrix& m, const OutputOptions& o,
                        const LineMissingRules& rules);

// A line finish_line_records found not worth writing: all its entries left out.
void count_unwritten_line(LeftOutTally& tally, const LineDataMatrix& m);

struct ExchangeLine;
// The counting rules the exchange formats' records name (ExchangeFormat::count_line),
// over the line's finished entries into the run's tally (ExchangeLine::left_out):
// - the column text files (Geosoft/AMIRA, ASEG GDF, ASEG ESF), which leave out averaged
//   entries not in use and have an Mx column but for CSEM readings;
void count_column_text_line(const ExchangeLine& line);
// - files of a resistivity and, but for frequency-domain data, an Mx per entry (Zonge
//   AVG, ELREC binary).
void count_value_line(const ExchangeLine& line);

// The rule of the decoupled first frequency row: of the three merged base frequencies
// when numWin is 3, else of the decoupling method.
processing::Decoupling line_decoupling(int32_t numWin, int32_t decoupling_method);

}  // namespace orvex::output
