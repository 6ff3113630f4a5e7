// One reading of a Scintrex or Geoterrex file: the values of an IPR-12 dipole line, and
// the completion every reading of these files goes through.
#pragma once

#include "import/driver/reader_call.h"

#include "import/readers/dump/fixed_width_fields.h"

#include <cstdint>
#include <string>

namespace orvex::import {

// The label and values of an IPR-12 dipole line into current_reading; returns what is
// left of the line (the one-line layout's windows).
FixedWidthFields decode_dipole_values(const std::string& line, bool three_lines);

// Electrode lines and unset coordinates, the geometry set-up, the count, the listing
// line, then the store (only when `storable`) or the export listing. Returns the
// store's status.
int32_t finish_dump_reading(ReaderCall& call, int32_t& reading_counter, bool storable = true);

}  // namespace orvex::import
