// Remote-reference estimation of the MT impedance tensor and tipper from averaged
// cross-power spectra, with apparent resistivities, phases and their errors.
//
// Cross-powers follow P(a, b) = mean(conj(a) * b): with that convention the estimator's
// formulas give Z itself; the other one would give conj(Z), a phase of the wrong sign.
#ifndef QELMATH_MODELLING_SECTIONS_MT_IMPEDANCE_H
#define QELMATH_MODELLING_SECTIONS_MT_IMPEDANCE_H

#include <array>
#include <complex>
#include <cstdint>
#include <span>

namespace qel::sections {

inline constexpr int kMtSlots = 7;
// 1-based slots of the working matrix.
inline constexpr int kSlotHx = 1, kSlotHy = 2, kSlotEx = 3, kSlotEy = 4, kSlotHz = 5, kSlotRx = 6,
                     kSlotRy = 7;

// The 7 x 7 working matrix in slot order; at(a, b) is 1-based.
struct SlotSpectra {
  std::array<std::complex<float>, kMtSlots * kMtSlots> p{};
  std::complex<float>& at(int a, int b) {
    return p[static_cast<size_t>((a - 1) + (b - 1) * kMtSlots)];
  }
  const std::complex<float>& at(int a, int b) const {
    return p[static_cast<size_t>((a - 1) + (b - 1) * kMtSlots)];
  }
};

// Slot of each caller position (0: the position is not used). Code 0 goes to the Hz slot
// only when no position carries code 3.
std::array<int, kMtSlots> mt_slots(std::span<const int32_t, kMtSlots> ichan);

// The working matrix from SPEC(7,7) column-major: the diagonal auto-powers, below it the
// real and above it the imaginary parts of the cross-powers of positions i < j.
SlotSpectra mt_slot_spectra(std::span<const int32_t, kMtSlots> ichan, std::span<const float> spec);

// Turns the horizontal pairs (Hx, Hy), (Ex, Ey), (Rx, Ry) by angle degrees: P' = R P R^T,
// written back exactly Hermitian.
void rotate_spectra(float angle, SlotSpectra& p);

// The caller's output arrays, written in place.
struct MtOutputs {
  std::span<std::complex<float>, 6> zt;  // Zxx, Zyx, Tzx, Zxy, Zyy, Tzy
  std::span<float, 6> varz;
  std::span<float, 4> rhoa;  // xx, yx, xy, yy
  std::span<float, 4> phase;
  std::span<float, 4> drho;
  std::span<float, 4> dphase;
};

inline constexpr double kMtImpedanceLimit = 1.0E10;

// 0, or -1 when the estimate cannot be made (zero determinant or reference auto-power;
// ZT then untouched) or is unusable (a modulus above 1.0E10 or not finite; ZT then holds
// the estimates). On -1 nothing but ZT is written.
int32_t mtcomp(float freq, float angle, float ndf, std::span<const int32_t, kMtSlots> ichan,
               std::span<const float> spec, const MtOutputs& out);

}  // namespace qel::sections

#endif
