// Where the mouse stands against a shown profile: its hit on the line drawn over the
// picture (an end, the middle or nothing), the map position of a distance read off the
// profile graph, and the position marker of the profile strip.
#pragma once

#include "qelgrid/viewer/profile/profile_line.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qelgrid::viewer {

// The pen of the profile strip: its middle line and the position marker.
inline constexpr int profile_strip_pen_width = 3;
// The side of the position marker's square in the strip, in pixels.
inline constexpr double profile_marker_size = 20;

// The band either side of the line that counts as on it, in picture pixels.
inline constexpr double profile_hit_band_pixels = 10;

enum ProfileLineHitCode : int32_t {
  ProfileHitNone = 0,
  ProfileHitFirstEnd = 1,
  ProfileHitSecondEnd = 2,
  ProfileHitMiddle = 3,
};

struct ProfileLineHit {
  double along = 0;   // grid units from vertex 1 along the line
  double across = 0;  // signed distance from the line, positive to its right
  int32_t hit = ProfileHitNone;
};

// The point (x, y) against the line: within the band and within a tenth of the line's
// length of vertex 1 or 2, that end; within the band between them, the middle; nothing
// else, and nothing for a line without two vertices.
ProfileLineHit hit_test_profile_line(const ProfileLine& line, double x, double y,
                                     double units_per_pixel);

// The map position at `distance` along the profile whose samples lie `spacing` apart from
// distance 0: between two samples it is interpolated, at or beyond the last one it is the
// last sample; none below 0, at the samples' count times the spacing or beyond, or without
// samples.
std::optional<std::array<double, 2>> profile_graph_point(const ProfileSamples& samples,
                                                         double spacing, double distance);

// The centre of the position marker in a profile strip of width x height pixels for a
// point `along` and `across` the line of length `length` (the strip's width spans it).
std::array<float, 2> profile_marker_centre(double along, double across, double length, double width,
                                           double height);

}  // namespace qelgrid::viewer
