// The observation files of a UBC DAVO2Z line: "<base>_vp.obs" with the normalised DC
// voltages and their errors, and "<base>_ip.obs" with the chargeabilities, in the
// layout of the chosen DAVO2Z version; every datum written is noted in
// [UBC2D Locations Table] when the electrodes kept their places.
#pragma once

#include "export/selection/output_reading_record.h"
#include "export/twod/ubc2d/davo2z_line.h"

#include <string>
#include <string_view>

namespace orvex::output {

// The DC datum of a record: the voltage per unit current normalised by the geometric
// term, with the sign that its electrodes as the file writes them (A B M N = C1 C2 P1
// P2) imply, and its error.
struct Davo2zDatum {
  double value = 0, error = 0;
};
Davo2zDatum davo2z_dc_datum(const OutputReadingRecord& record);

// The array line of a Version 2.0 file (the transmitter count, then the array code)
// and the array keyword of a Version 3.0 file; with fixed electrodes ignored a
// pole-dipole line with transmitter dipoles stays pole-dipole.
std::string davo2z_v2_array_line(int32_t transmitters, int32_t survey_type, bool tx_dipoles,
                                 bool ignore_fixed);
std::string davo2z_v3_array_keyword(int32_t survey_type, bool tx_dipoles, bool ignore_fixed);

// A file's first line: the kind's lead-in, the line list's entry, the survey
// database's name and the date and time of `now` (the run's clock), cut to 78 characters.
std::string davo2z_header(std::string_view lead_in, std::string_view line_entry, double now);

// Writes the line's files from records 1 to the record count, in the collection's
// order, one transmitter group after another.
void write_davo2z_observation_files(const Davo2zLine& line, std::string_view line_entry,
                                    double now);

}  // namespace orvex::output
