// The lines of the pseudosection XYZ files (location export modes 2 to 6): AppRes/Mx
// means at the stored plot points, the shown pseudosection cell by cell, and the
// electrode midpoints of switched-off downhole readings.
#pragma once

#include "export/output_file.h"

#include <cstdint>

namespace orvex::mainwin {

// Mode 6 before its save dialog: reloads the drillholes from the readings' line names
// while the collars are open. False (after "There are not enough drillholes defines to
// generate the required output") when there is none.
bool downhole_export_precondition();

// Writes the lines of mode 2 to 6 into the created file. Errors pass to the caller.
void write_pseudosection_lines(output::OutputFile& file, int16_t mode, int32_t restriction);

// The column name of a colour-section code ("AppRes" for 1 ...), empty for a code
// without one.
const char* colour_section_column_name(int32_t code);

}  // namespace orvex::mainwin
