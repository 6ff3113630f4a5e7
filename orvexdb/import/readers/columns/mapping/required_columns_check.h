// Checks that the electrodes the array needs can be located from the mapped columns,
// turns a coordinate column into the station column where the line direction says so,
// and asks for the dipole spacing when positions come from plot point and n-level.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::import {

// The message of a missing column, empty otherwise. Status 0 on success; -1 with the
// message, or -1 without one when the dipole spacing was not given as a positive number.
std::string check_required_columns(int32_t& status);

}  // namespace orvex::import
