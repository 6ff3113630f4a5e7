// The two input files of the R2 inversion for a crosshole section: "R2.in" (the
// quadrilateral mesh spanning the holes, the fixed inversion settings and the electrode
// list) and "protocol.dat" (one transfer resistance per written record).
#pragma once

#include "export/selection/select_output_dataset.h"
#include "export/twod/r2/r2_section.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace orvex::output {

// The first line of the crosshole files: the kind ("R2 data file: "), the database
// file's name, the program and its version, the date of `now` (the run's clock) as
// "dd/mm/yyyy" whatever the locale, and the Mx window (the pair's, else the press's
// `choices`).
std::string r2_title_line(std::string_view kind, const SelectionChoices& choices, double now);

// A value of the data lines (a transfer resistance, a chargeability) in scientific form
// with four decimals and the exponent's digits alone ("1.2345E-2", "4.0000E+1").
std::string r2_resistance_text(double value);

// "R2.in" in the folder; `initial_resistivity` is the initial model's box as the user
// typed it (outer blanks are removed). The mesh nodes come from the line geometry.
void write_r2_input(const TwoDLineGeometry& geometry, const std::filesystem::path& folder,
                    const R2Section& section, std::string_view initial_resistivity,
                    const SelectionChoices& choices, double now);

// "protocol.dat" in the folder: the written records in record order, each with its
// index, P1, P2, C1 and C2 electrode numbers and transfer resistance.
void write_r2_protocol(const OutputSelectionState& records, const std::filesystem::path& folder,
                       const R2Section& section);

}  // namespace orvex::output
