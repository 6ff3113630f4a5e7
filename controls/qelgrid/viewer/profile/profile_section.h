// What the profile keeps of one viewer: the line drawn over the picture in grid units and
// in picture pixels, the samples of its last profile, whether its graph is shown and which
// end is being dragged, and the strip a colour image's profile shows.
#pragma once

#include "qelgrid/viewer/profile/profile_line.h"
#include "qelgrid/viewer/viewer_state.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace qelgrid::viewer {

struct ProfileSection {
  // A profile line's graph is shown; which end of it is being dragged (0 none).
  bool shown = false;
  int32_t drag_end = 0;
  // The line in picture pixels; unset_pixel in an x entry marks an unset point.
  std::array<double, 4> line_px{};
  ProfileLine line;
  ProfileSamples samples;
  // A position marker is drawn in the profile strip.
  bool marker_shown = false;
  // What Picture_profile shows of a colour image's strip.
  QImage picture;

  // Both ends of the line in picture pixels unset.
  void unset_line_px() { line_px[0] = line_px[2] = unset_pixel; }
};

}  // namespace qelgrid::viewer
