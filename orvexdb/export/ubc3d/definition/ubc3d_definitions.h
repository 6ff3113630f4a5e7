// Everything the UBC 3-D export needs besides the readings and the mesh: the fifteen
// file names of the inversion runs, the method, the program version and the parameters
// of the resistivity inversion, the IP sensitivity run and the IP inversion. Held for
// the whole run of the program, never stored in the settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvex::output {

// Items of the wavelet lists: daub1 .. daub6, symm4 .. symm6 and null.
inline constexpr int32_t ubc_wavelet_count = 10;

struct UBC3DInversionDefinitions {
  // 0 observed DC data, 1 and 2 observed IP data, 3 and 4 mesh, 5 and 6 topography,
  // 7 and 8 initial models, 9 and 10 reference models, 11 and 12 weighting matrices,
  // 13 conductivity model of the sensitivity run, 14 sensitivity matrix.
  std::array<std::string, 15> ubc_files;
  int32_t method = 0;  // 0 dcinv3d, 1 dcaim3d

  // Resistivity inversion.
  int32_t ubc_res_maxit = 0;
  int32_t ubc_res_mode = 0;  // 0 Line Search, 1 User Defined, 2 L-curve
  float ubc_res_chi = 0;
  // Entry 0 belongs to the 3-D panel, entry 1 to the 2-D boxes of the output window.
  std::array<int32_t, 2> ubc_res_initial_source{};  // 0 use value, 1 use file
  std::array<float, 2> ubc_res_initial_value{};     // the initial resistivity, used as a value
  std::array<int32_t, 2> ubc_res_ref_option{};
  std::array<float, 2> ubc_res_ref{};
  int32_t ubc_res_length = 0;  // 0 Null, 1 Specified
  float ubc_res_LE = 0, ubc_res_LN = 0, ubc_res_LZ = 0;
  int32_t ubc_res_alpha_method = 0;  // 0 Length, 1 Alpha
  float ubc_res_alphas = 0;
  int32_t ubc_res_wavelet_option = 0;
  int32_t ubc_res_wavelet = 0;  // daub1 .. daub6, symm4 .. symm6, null
  int32_t ubc_res_tol = 0;
  float ubc_res_eps = 0;
  int32_t ubc_res_weight = 0;
  int32_t ubc_res_idisk = 0;
  std::string ubc_res_active_cell;
  int32_t ubc_res_active_cell_option = 0;
  float ubc_res_forward_tol = 0;
  int32_t ubc_res_nvectors = 0;
  int32_t ubc_res_bound = 0;  // 0 None, 1 Value, 2 File
  double ubc_res_min = 0, ubc_res_max = 0;
  std::string ubc_res_bounds_file;
  int32_t UBC_version = 0;  // 0 Version 2.0, 1 Version 2.1, 2 Version 2.5

  // IP sensitivity run.
  int32_t ubc_sen_res_option = 0;  // 0 use value, 1 use file
  float ubc_sen_res = 0;
  int32_t ubc_sen_wavelet_option = 0;
  int32_t ubc_sen_wavelet = 0;
  int32_t ubc_sen_tol = 0;
  float ubc_sen_eps = 0;

  // IP inversion (the active cell, tolerance, vectors and idisk serve both IP runs).
  int32_t ubc_chg_mode = 0;
  float ubc_chg_chi = 0;
  std::array<int32_t, 2> ubc_chg_ini_option{};
  std::array<float, 2> ubc_chg_ini{};
  std::array<int32_t, 2> ubc_chg_ref_option{};
  std::array<float, 2> ubc_chg_ref{};
  int32_t ubc_chg_length = 0;
  float ubc_chg_LE = 0, ubc_chg_LN = 0, ubc_chg_LZ = 0;
  int32_t ubc_chg_alpha_method = 0;
  float ubc_chg_alphas = 0;
  int32_t ubc_chg_weight = 0;
  int32_t ubc_chg_idisk = 0;
  std::string ubc_chg_active_cell;
  int32_t ubc_chg_active_cell_option = 0;
  float ubc_chg_forward_tol = 0;
  int32_t ubc_chg_nvectors = 0;
  int32_t ubc_chg_bound = 0;
  double ubc_chg_min = 0, ubc_chg_max = 0;
  std::string ubc_chg_bounds_file;

  bool operator==(const UBC3DInversionDefinitions&) const = default;
};

}  // namespace orvex::output
