// Angles from vector components as the stored programs compute them, shared by the
// main program and the raster readers.
#pragma once

namespace kestrine::base {

// π as the stored programs wrote it in their formulas (geometric factors, phases,
// angles): 15 digits, so the values they store stay as users know them.
inline constexpr double pi_as_stored = 3.14159265358979;

// The angle (radians, above -pi up to pi) of the vector with sine part a and cosine
// part b. A b of 0 is first replaced by 1e-9, in the caller's variable too.
double angle_from_components(double a, double& b);

}  // namespace kestrine::base
