// Working storage of the MT solver: the prepared mesh (air layers, node depths, surface
// rows, triangle conductivities), the left-edge layered model and the per-pass tables.
// 1-based like the shared storage; sized for the largest mesh with its air layers.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <numbers>

#include "modelling/mt2d/mt_storage.h"

namespace qel::mt2d {

inline constexpr int32_t kAirLayers = 10;
inline constexpr int32_t kMaxLeftLayers = 32;

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kMu0 = 4.0e-7F * kPi;
inline constexpr float kEps0 = 8.85433e-12F;
inline constexpr float kAirConductivity = 1.0e-30F;
inline constexpr float kAirResistivity = 1.0e30F;

struct SolverStorage {
  int32_t NZA = 0;
  int32_t IPASS = 0;
  int32_t IZ1 = 1, NZACT = 0;
  std::array<float, kMaxRows + 1> ZROW{};
  std::array<int32_t, kMaxNodeY + 1> ITOP{}, NSURF{};
  // CSIG[row][triangle][column], like ICODE.
  std::array<std::array<std::array<float, kMaxNodeY + 1>, 5>, kMaxRows + 1> CSIG{};
  int32_t IZTOPL = 1, NLAYL = 1;
  std::array<float, kMaxLeftLayers + 1> RHOL{};
  std::array<float, kMaxLeftLayers> DEPL{};
  float RHOAIR = kAirResistivity;
  std::array<std::complex<float>, kMaxRows + 1> YPRIM{}, EPRIM{}, HPRIM{};
  std::array<std::complex<float>, kMaxNodeY + 1> SURFN{}, SURFT{};
  float OMEGA = 0, OMU = 0, OEPS = 0;

  float& csig(int32_t row, int32_t triangle, int32_t column) { return CSIG[row][triangle][column]; }
};

SolverStorage& solver_storage();
void reset_solver_storage();

}  // namespace qel::mt2d
