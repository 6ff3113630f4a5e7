// Where the mouse stands against a shown profile: the map position of a distance read off
// the profile graph.
#pragma once

#include "qelgrid/viewer/profile_line.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qelgrid::viewer {

// The map position at `distance` along the profile whose samples lie `spacing` apart from
// distance 0: between two samples it is interpolated, at or beyond the last one it is the
// last sample; none below 0, at the samples' count times the spacing or beyond, or without
// samples.
std::optional<std::array<double, 2>> profile_graph_point(const ProfileSamples& samples,
                                                         double spacing, double distance);

}  // namespace qelgrid::viewer
