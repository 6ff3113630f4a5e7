// Azimuths of survey lines and angles from vector components.
#pragma once

#include "base/angles.h"

namespace orvex::util {

// Degrees clockwise from grid north (the y axis), above -180 up to 180. A segment within
// about half a degree of east-west gives exactly 90 or -90. A segment of zero length has
// no azimuth: std::domain_error.
void segment_azimuth(double x1, double y1, double x2, double y2, double& azimuth);

// The angle of a vector from its components, and π as the stored programs wrote it
// (platform base).
using kestrine::base::angle_from_components;
using kestrine::base::pi_as_stored;

// π as the stored programs convert the angles they show and store to degrees: cut to
// 3.1415926, so their azimuths and rotations keep the digits users know.
inline constexpr double pi_for_degrees = 3.1415926;

}  // namespace orvex::util
