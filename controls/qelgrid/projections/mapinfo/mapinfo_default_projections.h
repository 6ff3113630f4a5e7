// The projection list used when no MapInfo projection file is found, chosen or
// readable: 156 lines in the file's own syntax (four group headers with the non-Earth
// units, the Australian Map Grid zones on AGD 66 and AGD 84, and the UTM zones on WGS 84).
#pragma once

#include <cstdint>
#include <string>

namespace qelgrid::projections {

inline constexpr int32_t kDefaultMapInfoLineCount = 156;

// Line j (1 to 156) of the list; empty for any other number.
std::string default_mapinfo_projection_line(int32_t j);

}  // namespace qelgrid::projections
