// What the program asks the Geosoft API besides reading databases: an element of a
// database vector as text, the projection name of a grid, and whether the installed API
// is recent enough.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::util {

// Element `index` of `vector` for a channel of type code `type` (negative: text of that
// many characters; 0 to 3: integers; above 3: reals). The number is also left in
// integer_value or real_value. Dummies (integers at or below -214748360, reals at or
// below -1e30) and elements that cannot be read give "*". Reals take `decimals`
// decimals, or the general form (up to 15 significant digits) when it is negative.
std::string get_gdb_val(int32_t vector, int32_t type, int32_t index, int32_t& integer_value,
                        double& real_value, int32_t decimals);

// The projection name of the grid at `path` from its ".gi" companion, opening the
// Geosoft session when needed; empty without a ".gi" file, for an unknown projection
// and on any error.
std::string get_grid_pcs_name(const std::string& path);

// True for a version of four numbers not below 6.3.0.2665, compared number by number.
bool geodist_version_accepted(const std::string& version);

// status 0 when the API's "geodist.dll" is found along the search path and its version
// is accepted, else -1.
void check_geodist_version(int32_t& status);

}  // namespace orvex::util
