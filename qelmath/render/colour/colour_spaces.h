// Conversions of single colours between red-green-blue and the hue-based models the
// colour schemes and colour-table readers work in.
#pragma once

namespace qel::render {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// Hue in sextants (-1 magenta .. 4 blue), saturation and lightness.
struct Hsl {
  float h = 0, s = 0, l = 0;
};

// Angle (radians), radius and intensity in the cylinder about the RGB cube's grey axis.
struct Cylinder {
  float h = 0, s = 0, v = 0;
};

// Hexcone model with the hue in degrees.
struct HsvDegrees {
  float h = 0, s = 0, v = 0;
};

// The cylinder constants, kept at exactly these single-precision values.
inline constexpr float kInvSqrt3 = 0.57735026f;
inline constexpr float kSqrt2Over3 = 0.81649655f;
inline constexpr float kInvSqrt6 = 0.40824828f;
inline constexpr float kInvSqrt2 = 0.70710677f;

Hsl rgb_to_hsl(Rgb c);
Rgb hsl_to_rgb(Hsl c);
// Clamps the colour to 0..1 in place (callers see the clamped colour) and converts it.
Cylinder rgb_to_cylinder(Rgb& c);
Rgb cylinder_to_rgb(Cylinder c);
HsvDegrees rgb_to_hsv_degrees(Rgb c);
Rgb hsv_degrees_to_rgb(HsvDegrees c);

}  // namespace qel::render
