// The library-wide filter parameter block that the wavenumber operators read: filter
// code and parameters, magnetic direction cosines, cell sizes and constants. Lengths
// are held in cells. One block for the whole library; the transform set-up fills it
// and some callers change single fields between operator calls.
#pragma once

#include <array>
#include <cstdint>
#include <numbers>
#include <string>

namespace qel::transforms {

struct FilterParameters {
  int32_t POWER_SPECTRUM_ON = 0;
  int32_t SPECTRUM_PREFIX_LEN = 0;
  std::string SPECTRUM_PREFIX;
  int32_t FILTER_NAME_LEN = 0;
  std::string FILTER_NAME;
  // Inducing field and magnetisation (x east, y north, z vertical).
  double FIELD_COS_X = 0.0, FIELD_COS_Y = 0.0, FIELD_COS_Z = 1.0;
  double MAG_COS_X = 0.0, MAG_COS_Y = 0.0, MAG_COS_Z = 1.0;
  double FIELD_COS_Z2 = 1.0, MAG_COS_Z2 = 1.0, FIELD_MAG_COS_Z = 1.0;
  // Directional operators: angle in radians, its cosine and sine.
  double DIR_ANGLE = 0.0, DIR_COS = 1.0, DIR_SIN = 0.0;
  float HF_CUTOFF = 0.0f;
  float LF_CUTOFF = 0.0f;
  float AZIMUTH = 0.0f;           // degrees
  std::array<float, 8> RPARAM{};  // RPARAM(1) is RPARAM[0]
  int32_t CODE = 0;
  int32_t WINDOW_WIDTH = 0;
  int32_t STRIKE_BLOCK = 0;
  std::array<int32_t, 3> IPARAM{};  // IPARAM(1) is IPARAM[0]
  double PI = std::numbers::pi;
  double TWO_PI = 2.0 * std::numbers::pi;
  double DEG_TO_RAD = std::numbers::pi / 180.0;
  double CELL_DX = 1.0, CELL_DY = 1.0;
  double CELL_RATIO = 1.0;
  int32_t LOG_HANDLE = 0;
};

FilterParameters& filter_parameters();

// The block as the library starts: vertical field and magnetisation, unit cells.
void reset_filter_parameters();

// Points the directional operators at `degrees` from north towards east: DIR_ANGLE in
// radians with its cosine and sine.
void set_filter_direction(double degrees);

}  // namespace qel::transforms
