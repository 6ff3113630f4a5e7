// The side files of one exchange-export line: the topography file of its electrode
// elevations ("_topo.xyz") and the station file of its receiver line's stations (".stn").
#pragma once

#include "export/selection/output_selection_state.h"

#include <filesystem>
#include <string>

namespace orvex::output {

// "X,Y,Z", then each point of the list in the order collected.
void write_line_topography_file(const std::filesystem::path& path,
                                const OutputElevationList& points);

// "\Stn GridE GridN Elev", then the line's stations of [Location Lookup Table] with a
// position and an elevation, by station. Nothing is written when the table has none;
// returns whether the file was written.
bool write_line_station_file(const std::filesystem::path& path, const std::string& rx_line);

}  // namespace orvex::output
