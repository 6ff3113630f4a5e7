// Azimuths of survey lines and angles from vector components.
#pragma once

namespace kestrine::base {

// Degrees clockwise from grid north (the y axis), above -180 up to 180. A segment within
// about half a degree of east-west gives exactly 90 or -90. A segment of zero length has
// no azimuth: std::domain_error.
void segment_azimuth(double x1, double y1, double x2, double y2, double& azimuth);

// The angle (radians, above -pi up to pi) of the vector with sine part a and cosine
// part b. A b of 0 is first replaced by 1e-9, in the caller's variable too.
double angle_from_components(double a, double& b);

// π as the stored programs wrote it in their formulas (geometric factors, phases,
// angles): 15 digits, so the values they store stay as users know them.
inline constexpr double pi_as_stored = 3.14159265358979;

// π as the stored programs convert the angles they show and store to degrees: cut to
// 3.1415926, so their azimuths and rotations keep the digits users know.
inline constexpr double pi_for_degrees = 3.1415926;

}  // namespace kestrine::base
