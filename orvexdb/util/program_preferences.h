// The program preferences that processing, display and export read: the frequency-
// domain rules of the chargeability, the display switches and the elevation choices.
// Kept here, below every area that reads them; the preferences dialog and the start-up
// fill them from the settings and the open database.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace orvex::util {

struct ProgramPreferences {
  // 0 "Standard 3-pt decoupling", 1 and 2 Coggon with exponent 1.5 and 2.5,
  // 3 "Three fundamental frequencies".
  int32_t DecouplingMethod = 0;
  // 0 "Real/Imaginary", 1 "Amplitude/Phase".
  int32_t AveragingMethod = 0;
  int32_t DisplayResAsConductivitiy = 0;
  int32_t DisplayLogRes = 0;
  int32_t DisplayAbsoluteVP = 0;
  float TEMSEMThreshold = 0.0025f;
  // The Mx window given to readings whose own window is empty or reversed (ms).
  float default_mx_start = 590.0f;
  float default_mx_end = 1450.0f;
  // The (minimum, maximum) colour range of each colour variable 0 to 20; entry 1 is
  // the resistivity range.
  std::array<std::pair<double, double>, 21> colour_ranges{};
  int32_t UseDefaultElevation = 1;
  float DefaultElevation = 0.0f;
  // 0 interpolation/triangulation, 1 only missing stations, 2 no interpolation.
  int32_t ElevationInterpolation = 0;
  // Where plot points are placed: 0 "Geosoft", 1 "Zonge", 2 "Wenner", 3 "Schlumberger",
  // 4 "Bipole", 5 without a list entry.
  int32_t plotpoint_convention = 0;
};

ProgramPreferences& program_preferences();
void reset_program_preferences();

}  // namespace orvex::util
