// The Res2dinv data file of a collected line pair: a surface pair as a general array
// with an error column (and map coordinates on request), a crosshole pair as a
// borehole array with its surface electrodes and the electrode depths of every hole.
#pragma once

#include "export/output_numbers.h"
#include "export/selection/output_reading_record.h"
#include "export/output_options.h"
#include "export/twod/twod_export_state.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::output {

struct Res2dPair {
  std::filesystem::path data_file;
  bool crosshole = false;
  // Not crosshole, a pole-dipole, gradient or dipole-pole export, and the transmitter
  // line's number differs from the receiver line's.
  bool lines_differ = false;
  double tx_line_number = 0, rx_line_number = 0;
  // The press's array type and its "Resistivity Only".
  int32_t survey_type = 0;
  bool resistivity_only = false;
  // The press's "Ignore Fixed Electrode coords" and "Cell split" (as typed).
  bool ignore_fixed_electrodes = false;
  std::string cell_split = "1";
};

// The header's first line: the survey database, the program's version, the date of
// `now` (the run's clock) and the Mx window (the pair's, else the press's `choices`).
std::string res2d_title_line(const SelectionChoices& choices, double now);

// The array-type lines of a surface pair's header; electrodes_per_datum takes the
// count of electrodes a datum of that array has.
std::vector<std::string> res2d_array_lines(const OutputSelectionState& records,
                                           const Res2dPair& pair, int32_t& electrodes_per_datum);

// The data line of a record of a surface pair; `points` is the line's elevation list, and
// heights are written when it holds a point and elevations are in use. Numbers wider than their
// columns are written whole, apart from their neighbours.
std::string res2d_data_line(const OutputElevationList& points, const OutputReadingRecord& record,
                            const Res2dPair& pair, int32_t electrodes_per_datum,
                            const OutputOptions& o);
// The same, the texts of the electrodes' cells kept in `stations` and `heights` from one
// line to the next.
std::string res2d_data_line(const OutputElevationList& points, const OutputReadingRecord& record,
                            const Res2dPair& pair, int32_t electrodes_per_datum,
                            const OutputOptions& o, NumberTexts& stations, NumberTexts& heights);
// The same line appended to `line`, without its line end.
void append_res2d_data_line(std::string& line, const OutputElevationList& points,
                            const OutputReadingRecord& record, const Res2dPair& pair,
                            int32_t electrodes_per_datum, const OutputOptions& o,
                            NumberTexts& stations, NumberTexts& heights);

// The depth list of the crosshole form: the hole number and, for each depth found in
// the holes, the hole's separation from the first hole beside the depth below the
// highest collar, with electrodes added every second spacing above the first depth.
std::vector<std::string> res2d_borehole_depth_lines(double separation,
                                                    const std::vector<double>& depths,
                                                    float x_rounding);

// Writes the file from the records of the output selection in electrode order: only
// records with a resistivity to write (the header's count is theirs).
// electrodes_per_datum is kept from pair to pair and changed by the array lines.
void write_res2d_data_file(OutputSelectionState& records, const TwoDLineState& line,
                           const Res2dPair& pair, int32_t& electrodes_per_datum,
                           const SelectionChoices& choices, const OutputOptions& o, double now);

}  // namespace orvex::output
