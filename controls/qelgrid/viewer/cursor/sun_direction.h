// The sun direction picked with the mouse: a point relative to the picture's centre, y
// upwards, in quarters of the picture's smaller side, so that the unit circle is the
// horizon and the centre the zenith.
#pragma once

namespace qelgrid::viewer {

// Azimuth in degrees clockwise from up, 0 to 360; inclination above the horizon in
// degrees. A point on or beyond the circle is taken at radius 0.995; at the centre the
// azimuth is 90 and the inclination is left as it was.
void sun_direction_from_point(float x, float y, float& azimuth, float& inclination);

}  // namespace qelgrid::viewer
