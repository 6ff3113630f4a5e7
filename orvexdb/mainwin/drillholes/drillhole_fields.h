// What the drillhole, tomography and CSEM location imports share: their messages, a
// field that must be a number as a whole, the hole numbers the two drillhole tables
// keep, and the edit of the row a key finds.
#pragma once

#include "dao/dao.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::mainwin {

// The lead-in of every error of the electrode, tomography and CSEM location imports.
inline constexpr const char* kElectrodeImportFailed =
    "An error occurred while importing the downhole electrodes: ";
inline constexpr const char* kWrongFileFormat =
    "The specified file does not have the correct format";

// Edits the first row the criteria (bound values) find, or adds a row when none.
kestrine::dao::RowEdit edit_or_add_row(kestrine::dao::Recordset& rs, std::string_view criteria,
                                       const std::vector<kestrine::dao::Value>& values);

// The value of a field that reads as a number as a whole; nothing for any other text.
std::optional<double> numeric_field(std::string_view field);

// Takes the next field off the line (next_token) and reads it as numeric_field.
std::optional<double> next_numeric_field(std::string& line);

// HoleNumber of [Drillhole Collars]: the leading number of the name without its last
// character, rounded to a whole number (12A gives 12, 105 gives 10, DH7 gives 0).
double collar_hole_number(std::string_view hole);

// HoleNumber of [Drillhole Electrodes]: the leading number of the whole name (12A gives
// 12, 105 gives 105, DH7 gives 0).
double electrode_hole_number(std::string_view hole);

}  // namespace orvex::mainwin
