// Reading the fields of the drillhole, tomography and CSEM location files: a field that
// must be a number as a whole, and the hole numbers the two drillhole tables keep.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvex::mainwin {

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
