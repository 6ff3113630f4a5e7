// Reading the import window's controls into the import options before a run, one check
// at a time in a fixed order: the first refusal shows its message and ends the run, and
// the options read before it keep their new values.
#pragma once

#include <cstdint>

namespace orvex::import {

// The buttons of the import command: -1 reads the column names only.
enum ImportCommandIndex : int32_t {
  kCommandReadNames = -1,
  kCommandImport = 0,
  kCommandScan = 1,
  kCommandExportListing = 2,
  kCommandImportWithoutScan = 3,
};

// The codes 100 to 199 of inversion results, which carry their own units and lines.
bool is_inversion_code_range(int32_t import_file_type);

// False when a check refused (its message shown). The data units are not asked here:
// until ask_missing_units the scales are those of the units the window shows, or of the
// units the data-units dialog preselects (current in mA, Vp in mV).
bool read_import_options(int32_t index);

// Before the first pass that stores or writes values (import, export listing), once the
// file is known to read: asks for the data units when a unit list has no choice, puts
// the answer into the lists and sets the scales. False when the dialog was cancelled
// ("You have not specified the data units" shown). Inversion results need no units, nor
// do the formats that fix theirs (the Prosys binary files).
bool ask_missing_units();

// The factors of the unit list positions: current in A (position 1) gives 1000; Vp in
// V, mV, uV and mV*10 (positions 0 to 3) give 1000, 1, 0.001 and 0.1.
float current_scale_of(int32_t position);
float vp_scale_of(int32_t position);

}  // namespace orvex::import
