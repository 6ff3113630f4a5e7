// The value of one field of a column file or Geosoft database row, with the missing
// markers those sources use.
#pragma once

#include <string_view>

namespace orvex::import {

// "*" and "TN" (trimmed, any case), a text that is not a number, exactly -999 and any
// value below -1e30 are missing: value -99999 and missing true. -1e30 itself is kept.
void parse_numeric_field(std::string_view text, bool& missing, double& value);

// A text that holds digits but is no number ("12,5" where numbers take a point, "5mV"):
// missing to the rule above, yet not a missing marker.
bool unreadable_number(std::string_view text);

}  // namespace orvex::import
