#include "modelling/sections/mt_impedance.h"

#include <cmath>

namespace qel::sections {
namespace {

using cf = std::complex<float>;
using cd = std::complex<double>;

constexpr float kDegPerRad = 180.0f / 3.141592f;

// Slot of each channel code 0..7 (code 0 handled apart).
constexpr std::array<int, 8> kSlotOfCode{0,       kSlotHx, kSlotHy, kSlotHz,
                                         kSlotEx, kSlotEy, kSlotRx, kSlotRy};

// Products in single precision, the quotient in double, the result in single.
cf quotient(cf num, cf den) { return cf(cd(num) / cd(den)); }

// num/den for the remote-reference pair of one output slot.
struct PairEstimate {
  cf x;  // against Hx
  cf y;  // against Hy
};
PairEstimate estimate(const SlotSpectra& p, int k, cf det) {
  const cf num_x =
      p.at(kSlotRx, k) * p.at(kSlotRy, kSlotHy) - p.at(kSlotRx, kSlotHy) * p.at(kSlotRy, k);
  const cf num_y =
      p.at(kSlotRy, k) * p.at(kSlotRx, kSlotHx) - p.at(kSlotRx, k) * p.at(kSlotRy, kSlotHx);
  return {quotient(num_x, det), quotient(num_y, det)};
}

// Power left in output slot k after removing a*Hx + b*Hy, over the reference auto-power.
float residual(const SlotSpectra& p, int k, cf a, cf b) {
  const cf p66 = p.at(kSlotRx, kSlotRx);
  const float t1 = (p.at(k, k) / p66).real();
  const float t2 = (std::norm(a) * p.at(kSlotHx, kSlotHx) / p66).real();
  const cf cross =
      p.at(k, kSlotHx) * a + p.at(k, kSlotHy) * b - std::conj(b) * a * p.at(kSlotHy, kSlotHx);
  const float t3 = (2.0f * cross / p66).real();
  const float t4 = (std::norm(b) * p.at(kSlotHy, kSlotHy) / p66).real();
  return std::fabs(t1 + t2 - t3 + t4);
}

// Reference noise term of one local magnetic slot.
float reference_term(const SlotSpectra& p, int h, cf a, float q) {
  const cf r7 = p.at(kSlotRy, h);
  const cf r6 = p.at(kSlotRx, h);
  return std::fabs(std::norm(r7) + q * std::norm(r6) - 2.0f * (r7 * std::conj(a * r6)).real());
}

bool finite(cf z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

}  // namespace

std::array<int, kMtSlots> mt_slots(std::span<const int32_t, kMtSlots> ichan) {
  bool has_hz = false;
  for (int32_t code : ichan) has_hz = has_hz || code == 3;
  std::array<int, kMtSlots> slots{};
  for (size_t i = 0; i < ichan.size(); ++i) {
    const int32_t code = ichan[i];
    if (code >= 1 && code <= 7)
      slots[i] = kSlotOfCode[static_cast<size_t>(code)];
    else if (code == 0 && !has_hz)
      slots[i] = kSlotHz;
  }
  return slots;
}

SlotSpectra mt_slot_spectra(std::span<const int32_t, kMtSlots> ichan, std::span<const float> spec) {
  const auto slots = mt_slots(ichan);
  auto s = [&](size_t i, size_t j) { return spec[i + j * kMtSlots]; };
  SlotSpectra p;
  for (size_t i = 0; i < kMtSlots; ++i) {
    const int a = slots[i];
    if (a == 0) continue;
    p.at(a, a) = cf(s(i, i), 0.0f);
    for (size_t j = i + 1; j < kMtSlots; ++j) {
      const int b = slots[j];
      if (b == 0) continue;
      p.at(a, b) = cf(s(j, i), s(i, j));
      p.at(b, a) = cf(s(j, i), -s(i, j));
    }
  }
  return p;
}

void rotate_spectra(float angle, SlotSpectra& p) {
  const float theta = angle * 3.141592f / 180.0f;
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  std::array<float, kMtSlots * kMtSlots> r{};
  auto rot = [&](int a, int b) -> float& {
    return r[static_cast<size_t>((a - 1) + (b - 1) * kMtSlots)];
  };
  rot(kSlotHz, kSlotHz) = 1.0f;
  for (const auto& [x, y] :
       {std::pair{kSlotHx, kSlotHy}, std::pair{kSlotEx, kSlotEy}, std::pair{kSlotRx, kSlotRy}}) {
    rot(x, x) = c;
    rot(x, y) = s;
    rot(y, x) = -s;
    rot(y, y) = c;
  }
  SlotSpectra rp;  // R P
  for (int a = 1; a <= kMtSlots; ++a)
    for (int j = 1; j <= kMtSlots; ++j) {
      cf sum{};
      for (int i = 1; i <= kMtSlots; ++i) sum += rot(a, i) * p.at(i, j);
      rp.at(a, j) = sum;
    }
  for (int a = 1; a <= kMtSlots; ++a)
    for (int b = a; b <= kMtSlots; ++b) {
      cf sum{};
      for (int j = 1; j <= kMtSlots; ++j) sum += rp.at(a, j) * rot(b, j);
      if (a == b) sum = cf(sum.real(), 0.0f);
      p.at(a, b) = sum;
      p.at(b, a) = std::conj(sum);
    }
}

int32_t mtcomp(float freq, float angle, float ndf, std::span<const int32_t, kMtSlots> ichan,
               std::span<const float> spec, const MtOutputs& out) {
  bool has_hz = false;
  for (int32_t code : ichan) has_hz = has_hz || code == 3;
  SlotSpectra p = mt_slot_spectra(ichan, spec);
  if (std::fabs(angle) > 0.01f) rotate_spectra(angle, p);

  const cf det = p.at(kSlotRx, kSlotHx) * p.at(kSlotRy, kSlotHy) -
                 p.at(kSlotRx, kSlotHy) * p.at(kSlotRy, kSlotHx);
  const cf p66 = p.at(kSlotRx, kSlotRx);
  // Nothing can be estimated without a determinant or a reference power.
  if (det == cf{} || p66 == cf{} || !finite(det) || !finite(p66)) return -1;

  const PairEstimate ex = estimate(p, kSlotEx, det);
  const PairEstimate ey = estimate(p, kSlotEy, det);
  const PairEstimate hz = has_hz ? estimate(p, kSlotHz, det) : PairEstimate{};
  const std::array<cf, 4> z{ex.x, ey.x, ex.y, ey.y};  // xx, yx, xy, yy
  out.zt[0] = ex.x;
  out.zt[1] = ey.x;
  out.zt[2] = hz.x;
  out.zt[3] = ex.y;
  out.zt[4] = ey.y;
  out.zt[5] = hz.y;
  std::array<double, 4> modulus{};
  for (size_t i = 0; i < z.size(); ++i) {
    modulus[i] = std::abs(cd(z[i]));
    // NaN compares false with the limit, so non-finite moduli are caught apart.
    if (!std::isfinite(modulus[i]) || modulus[i] > kMtImpedanceLimit) return -1;
  }
  if (has_hz && !(finite(hz.x) && finite(hz.y))) return -1;

  for (size_t i = 0; i < z.size(); ++i) {
    const auto m = static_cast<float>(modulus[i]);
    out.rhoa[i] = 0.2f * m * m / freq;
    out.phase[i] = std::atan2(z[i].imag(), z[i].real()) * kDegPerRad;
  }

  const float res3 = residual(p, kSlotEx, ex.x, ex.y);
  const float res4 = residual(p, kSlotEy, ey.x, ey.y);
  const float res5 = has_hz ? residual(p, kSlotHz, hz.x, hz.y) : 0.0f;
  const cf a = p.at(kSlotRy, kSlotRx) / p66;
  const float q = (p.at(kSlotRy, kSlotRy) / p66).real();
  const float nx = reference_term(p, kSlotHy, a, q);
  const float ny = reference_term(p, kSlotHx, a, q);
  const cf det_scaled = det / p66;
  const float scale = ndf * std::norm(det_scaled);
  out.varz[0] = res3 * nx / scale;
  out.varz[1] = res4 * nx / scale;
  out.varz[3] = res3 * ny / scale;
  out.varz[4] = res4 * ny / scale;
  if (has_hz) {
    out.varz[2] = nx * res5 / scale;
    out.varz[5] = ny * res5 / scale;
  }

  constexpr std::array<size_t, 4> kVarOf{0, 1, 3, 4};  // VARZ of xx, yx, xy, yy
  for (size_t i = 0; i < z.size(); ++i) {
    const float v = out.varz[kVarOf[i]];
    const float z2 = std::norm(z[i]);
    out.drho[i] = std::sqrt(0.3772f * v / z2);
    out.dphase[i] = std::sqrt(0.5f * v * kDegPerRad * kDegPerRad / z2);
  }
  return 0;
}

}  // namespace qel::sections
