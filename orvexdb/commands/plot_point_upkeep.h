// Bringing the geometry of every stored reading up to date after anything that can move
// electrodes: remote electrodes, downhole electrodes, the location lookup, CSEM tracks,
// plot points and pseudodepths, plot-point elevations and default electrode elevations.
#pragma once

#include <cstdint>

namespace orvex::commands {

// The upkeep of import/store/plot_point_upkeep.h, under the name the commands call.
int32_t Update_plot_points();

}  // namespace orvex::commands
