// The plane-wave field over a layered earth under an air half-space: a downgoing wave of
// amplitude 1 at the surface in the air, time factor exp(+i omega t), z positive down.
// Values are single-precision complex; wavenumbers, exponentials and divisions are formed
// in double precision.
#pragma once

#include <array>
#include <complex>
#include <cstdint>

#include "modelling/mt2d/solver_storage.h"

namespace qel::mt2d {

enum class FieldKind : int32_t { Electric = 1, Magnetic = 2 };

class LayeredEarth {
 public:
  using cfloat = std::complex<float>;

  // layers in 1..32; depths[1..layers-1] increasing bottoms of the layers, rho[1..layers].
  void set_up(int32_t layers, const float* depths, const float* rho, float rho_air, float omu,
              float oeps);
  // E(z) or H(z) = (i / omu) dE/dz at depth z (negative in the air).
  cfloat field(float z, FieldKind kind) const;

  // The wavenumber of layer j (0: the air).
  cfloat wavenumber(int32_t j) const { return k_[j]; }

 private:
  cfloat bottom_half_space(float z, float d_top, FieldKind kind) const;
  cfloat layer(int32_t a, float z, float d_top, float d_bot, FieldKind kind) const;

  int32_t layers_ = 1;
  float omu_ = 1;
  std::array<float, kMaxLeftLayers + 1> depth_{};
  std::array<cfloat, kMaxLeftLayers + 1> k_{}, q_{}, p_{}, p2_{}, w_{}, a_{};
  std::array<cfloat, kMaxLeftLayers + 2> r_{};
};

}  // namespace qel::mt2d
