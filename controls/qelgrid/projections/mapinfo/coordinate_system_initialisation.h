// Setting up what the MapInfo projection dialog works with: MapInfo's built-in lists and
// the projection definitions of a projection file, or the built-in list when no file is
// found, chosen or readable.
#pragma once

#include <string_view>

namespace qelgrid::projections {

inline constexpr std::string_view kMapInfoProjectionFileTitle =
    "Select a MapInfo Projection file (Press Cancel to skip)";
inline constexpr std::string_view kMapInfoProjectionFileFilter =
    "Projection Files (*.prj)|*.prj|All files (*.*)|*.*";

// Rebuilds the MapInfo lists, then reads the projection file last read when it is still
// there, else "mapinfow.prj" or "mapinfow.csv" from the data folders, else one the user
// chooses (Cancel: the built-in list). A file that gives no definitions is reported and
// the built-in list read instead. Both selections end at -1; the caller learns the
// outcome from the group count.
void initialise_coordinate_systems();

}  // namespace qelgrid::projections
