#include "modelling/mt2d/layered_earth.h"

#include "modelling/mt2d/single_complex.h"

namespace qel::mt2d {

namespace {

using cdouble = std::complex<double>;
using cfloat = std::complex<float>;

// Above these real parts single-precision exponentials would overflow or underflow.
constexpr double kDeep = 100.0;
constexpr double kThick = 40.0;
const cdouble kI{0.0, 1.0};

cdouble wide(cfloat v) { return cdouble(v.real(), v.imag()); }
cfloat expf_of(cdouble u) { return to_single(std::exp(u)); }

}  // namespace

void LayeredEarth::set_up(int32_t layers, const float* depths, const float* rho, float rho_air,
                          float omu, float oeps) {
  layers_ = layers;
  omu_ = omu;
  auto wavenumber_of = [&](float resistivity) {
    const cdouble y(1.0 / static_cast<double>(resistivity), static_cast<double>(oeps));
    return to_single(std::sqrt(-kI * static_cast<double>(omu) * y));
  };
  k_[0] = wavenumber_of(rho_air);
  for (int32_t j = 1; j <= layers; ++j) k_[j] = wavenumber_of(rho[j]);
  if (layers == 1) {
    a_[1] = divide(2.0F * k_[0], k_[0] + k_[1]);
    r_[1] = divide(k_[0] - k_[1], k_[0] + k_[1]);
    return;
  }
  for (int32_t j = 1; j < layers; ++j) {
    depth_[j] = depths[j];
    const float t = j == 1 ? depths[1] : depths[j] - depths[j - 1];
    q_[j] = to_single(kI * wide(k_[j]) * static_cast<double>(t));
    p_[j] = q_[j].real() > kDeep ? cfloat(0) : expf_of(-wide(q_[j]));
    p2_[j] = p_[j] * p_[j];
    w_[j] = q_[j].real() > kThick ? cfloat(1) : divide(1.0F / p_[j] - p_[j], 1.0F / p_[j] + p_[j]);
  }
  const cfloat omu_c(omu, 0.0F);
  cfloat z = divide(omu_c, k_[layers]);
  for (int32_t j = layers - 1; j >= 1; --j) {
    const cfloat z0 = divide(omu_c, k_[j]);
    r_[j + 1] = divide(z - z0, z + z0);
    z = divide(z0 * (z + z0 * w_[j]), z0 + z * w_[j]);
  }
  const cfloat z_air = divide(omu_c, k_[0]);
  const cfloat e0 = divide(2.0F * z, z + z_air);
  const cfloat down = 1.0F + r_[2] * p2_[1];
  a_[1] = divide(e0, down);
  r_[1] = a_[1] * down - 1.0F;
  for (int32_t j = 1; j <= layers - 2; ++j)
    a_[j + 1] = divide(a_[j] * p_[j] * (1.0F + r_[j + 1]), 1.0F + r_[j + 2] * p2_[j + 1]);
  a_[layers] = a_[layers - 1] * p_[layers - 1] * (1.0F + r_[layers]);
}

cfloat LayeredEarth::bottom_half_space(float z, float d_top, FieldKind kind) const {
  const int32_t l = layers_;
  const cdouble u = kI * wide(k_[l]) * static_cast<double>(z - d_top);
  if (u.real() > kDeep) return 0;
  const cfloat e = a_[l] * expf_of(-u);
  return kind == FieldKind::Electric ? e : divide(k_[l], cfloat(omu_)) * e;
}

cfloat LayeredEarth::layer(int32_t a, float z, float d_top, float d_bot, FieldKind kind) const {
  const cdouble ik = kI * wide(k_[a]);
  cfloat down, up;  // the two waves, up already times R(a+1)
  if (q_[a].real() <= kThick) {
    const cfloat u = expf_of(ik * static_cast<double>(d_bot - z));
    down = a_[a] * p_[a] * u;
    up = a_[a] * p_[a] * divide(r_[a + 1], u);
  } else {
    const cdouble du = -ik * static_cast<double>(z - d_top);
    const cdouble vu = ik * static_cast<double>(z - 2.0F * d_bot + d_top);
    const cfloat d = -du.real() > kDeep ? cfloat(0) : expf_of(du);
    const cfloat v = vu.real() < -kDeep ? cfloat(0) : expf_of(vu);
    down = a_[a] * d;
    up = a_[a] * r_[a + 1] * v;
  }
  if (kind == FieldKind::Electric) return down + up;
  return divide(k_[a], cfloat(omu_)) * (down - up);
}

cfloat LayeredEarth::field(float z, FieldKind kind) const {
  if (z < 0) {
    const cfloat g = divide(k_[0], cfloat(omu_));
    const cdouble ikz = kI * wide(k_[0]) * static_cast<double>(z);
    const cdouble down = std::exp(-ikz), back = wide(r_[1]) * std::exp(2.0 * ikz);
    return kind == FieldKind::Electric ? to_single(down * (1.0 + back))
                                       : g * to_single(down * (1.0 - back));
  }
  if (layers_ == 1) return bottom_half_space(z, 0.0F, kind);
  int32_t a = 1;
  for (int32_t j = 1; j < layers_; ++j)
    if (depth_[j] < z) ++a;
  const float d_top = a == 1 ? 0.0F : depth_[a - 1];
  if (a == layers_) return bottom_half_space(z, d_top, kind);
  return layer(a, z, d_top, depth_[a], kind);
}

}  // namespace qel::mt2d
