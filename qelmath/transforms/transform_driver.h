// The transform driver: applies a potential-field filter to a grid file of any readable
// format through a padded work grid, writes the inner window as a Geosoft grid or a raw
// raster with an ER Mapper header, and records the run in a transform log.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/grid_header.h"

namespace qel::transforms {

// Statuses of a run besides 0 and the fill count of code 112.
inline constexpr int32_t kTransformBadRequest = -1001;  // names, storage sense, cell size
inline constexpr int32_t kTransformBadPadding = -1003;
inline constexpr int32_t kTransformWidthNotPowerOfTwo = -1005;
inline constexpr int32_t kTransformReadFailed = -1006;
inline constexpr int32_t kTransformOpenFailed = -1007;
inline constexpr int32_t kTransformFillFailed = -1008;
inline constexpr int32_t kTransformModeUnsupported = -1009;
inline constexpr int32_t kTransformBadFilter = -1010;
inline constexpr int32_t kTransformSlopeArraysFailed = -1011;  // log spectral slope
inline constexpr int32_t kTransformRowStripFailed = -1012;     // FFT modes
inline constexpr int32_t kTransformConvolutionStripFailed = -1013;
inline constexpr int32_t kTransformArrayFailed = -1015;
inline constexpr int32_t kTransformPaddedFailed = -1016;
inline constexpr int32_t kTransformGradientsFailed = -1017;
inline constexpr int32_t kTransformEulerFailed = -1018;
inline constexpr int32_t kTransformSpectralSlopeFailed = -1019;
inline constexpr int32_t kTransformVrmiFailed = -1022;
inline constexpr int32_t kTransformDesignFailed = -1023;
inline constexpr int32_t kTransformCoefficientsFailed = -1024;
inline constexpr int32_t kTransformEnsembleFailed = -1025;
inline constexpr int32_t kTransformMultilayerFailed = -1026;
inline constexpr int32_t kTransformMultilayerVrmiFailed = -1027;
inline constexpr int32_t kTransformDiskFftFailed = -1028;
// The output grid could not be written whole.
inline constexpr int32_t kTransformOutputFailed = -1029;
inline constexpr int32_t kTransformVariableRtpFailed = -1032;
inline constexpr int32_t kTransformVariableVrmiFailed = -1033;

// The run's arguments; texts in UTF-8, trailing blanks allowed.
struct TransformRequest {
  std::string input;
  std::string output;
  int32_t keep_work_files = 0;
  std::string work_base;
  int32_t filter_index = 0;
  int32_t padding = 0;       // E, cells
  int32_t window_width = 0;  // w
  int32_t option_digits = 0;
  int32_t transform_mode = 1;
  float hf = 0.0f, lf = 0.0f, azimuth = 0.0f;
  std::array<int32_t, 3> iparams{};
  std::array<float, 8> rparams{};
  // Code 205 only: a file that also receives the detrended copy and every result, row by
  // row. The exported routines pass none.
  std::string ensemble_secondary_output;
};

struct TransformResult {
  int32_t status = 0;
  float range_min = 0.0f;
  float range_max = 1.0f;
};

// `ihdr` and `dhdr` describe the input as the header reader filled them; a conversion of
// the input updates them.
TransformResult run_transform(const TransformRequest& request, Ihdr& ihdr, Dhdr& dhdr);

// Codes 201 and 212 with a field direction that varies over the grid.
bool variable_direction_code(int32_t code, const std::array<int32_t, 3>& iparams,
                             const std::array<float, 8>& rparams);

// Code 212 in its multilayer form (not the variable-direction one).
bool multilayer_vrmi_code(const std::array<int32_t, 3>& iparams,
                          const std::array<float, 8>& rparams);

// Whether the filter code has a way through the driver in the transform mode.
bool filter_runs_in_mode(int32_t code, int32_t transform_mode,
                         const std::array<int32_t, 3>& iparams,
                         const std::array<float, 8>& rparams);

}  // namespace qel::transforms
