// The station-location import's saved choices: XYZimport (first data line, names line,
// the five columns, line direction, the Geosoft line and map-coordinate checks) and
// XYZdefs (the ten coordinate adjustments), each a list of fields joined by ";", kept
// directly under the program key of the company's settings.
#pragma once

#include <string>

namespace orvex::import {

class LocationImportDialog;

// The values as an import saves them; numbers with "." as the decimal point, the two
// checks as 1 or 0, an unset limit as -1e+32.
std::string xyz_import_text(const LocationImportDialog& dialog);
std::string xyz_defs_text(const LocationImportDialog& dialog);

// Applies every field present, in order, to the variables and boxes.
void apply_xyz_import(LocationImportDialog& dialog, const std::string& value);
void apply_xyz_defs(LocationImportDialog& dialog, const std::string& value);

// Reads both values from the settings (nothing when absent or empty) and applies them.
void restore_location_settings(LocationImportDialog& dialog);
// Writes both values; false when the store refused either.
bool save_location_settings(const LocationImportDialog& dialog);

}  // namespace orvex::import
