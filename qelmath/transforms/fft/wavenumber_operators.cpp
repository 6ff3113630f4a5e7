#include "transforms/fft/wavenumber_operators.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "transforms/design/filter_parameters.h"

namespace qel::transforms {

namespace {

using cfloat = std::complex<float>;
using cdouble = std::complex<double>;

double radius(double u, double v) { return std::sqrt(u * u + v * v); }

// The operator's value at the zero wavenumber, set when (u, v) is that close to it.
bool at_origin(double u, double v, double value, double& re, double& im) {
  if (!(std::fabs(u) < kWavenumberEps && std::fabs(v) < kWavenumberEps)) return false;
  re = value;
  im = 0.0;
  return true;
}

void put(cfloat z, double& re, double& im) {
  re = z.real();
  im = z.imag();
}

// 1 / (a * b) with the product in single precision and the quotient in double,
// rounded to single.
cfloat reciprocal_of_product(cfloat a, cfloat b) {
  const cdouble q = cdouble(1.0) / cdouble(a * b);
  return {static_cast<float>(q.real()), static_cast<float>(q.imag())};
}

// Both parts of a field-component operator: -i s / (g + i h) for Tx and Ty (s = u or
// v, g = Nf k), 1 / (Nf + i h / k) for Tz.
enum class Component { X, Y, Z };

void field_component(Component which, double u, double v, double& re, double& im) {
  re = im = 0.0;
  const double k = radius(u, v);
  if (!(k > 0.0)) return;
  const FilterParameters& p = filter_parameters();
  double nf = p.FIELD_COS_Z;
  double lf = p.FIELD_COS_X, mf = p.FIELD_COS_Y;
  if (p.IPARAM[1] == 1 && std::fabs(p.RPARAM[1]) < 30.0f) {
    // Low latitudes: the operator of a field 30 degrees from the horizontal, on the
    // side of the field's own inclination.
    const double i30 = (p.RPARAM[1] >= 0.0f ? 30.0 : -30.0) * p.DEG_TO_RAD;
    const double d = p.RPARAM[0] * p.DEG_TO_RAD;
    nf = std::sin(i30);
    lf = std::cos(i30) * std::sin(d);
    mf = std::cos(i30) * std::cos(d);
  }
  const float g = static_cast<float>(nf * k);
  const float h = static_cast<float>(lf * u + mf * v);
  cdouble q;
  switch (which) {
    case Component::X:
      q = cdouble(0.0, -u) / cdouble(g, h);
      break;
    case Component::Y:
      q = cdouble(0.0, -v) / cdouble(g, h);
      break;
    case Component::Z:
      q = cdouble(1.0) / cdouble(nf, h / k);
      break;
  }
  re = static_cast<float>(q.real());
  im = static_cast<float>(q.imag());
  const double lf_cut = p.LF_CUTOFF;
  if (lf_cut > 0.0) {
    const double lo = lf_cut / 20.0;
    double ramp = 1.0;
    if (k < lo) {
      ramp = 0.0;
    } else if (k < lf_cut / 10.0) {
      ramp = std::min(1.0, (k - lo) / lo);
    }
    re *= ramp;
    im *= ramp;
  }
}

}  // namespace

double high_wavenumber_taper(double k) {
  const double hf = filter_parameters().HF_CUTOFF;
  if (!(hf > 0.0 && hf <= 1.0)) return 1.0;
  const double h = hf / 8.0;
  if (k < h) return 1.0;
  return std::max(0.0, 1.0 - (k - h) / (0.5 - h));
}

double SMOOTHING_FILTER_RESPONSE(double u, double v) {
  const FilterParameters& p = filter_parameters();
  const double k = radius(u, v);
  const double w = p.HF_CUTOFF > 0.0f ? p.HF_CUTOFF / 8.0 : 0.0625;
  const double k0 = 0.5 - w;
  double g = 0.0;
  if (k < kWavenumberEps) {
    g = 1.0;
  } else if (k > 0.5) {
    g = 0.0;
  } else {
    switch (p.IPARAM[0]) {
      case 1:
        g = 1.0 - 2.0 * k;
        break;
      case 2: {
        const double x = p.PI * k;
        g = (std::sin(x) / x) * (std::sin(x) / x);
        break;
      }
      case 3:
        g = (1.0 - std::cos(p.PI * (1.0 - 2.0 * k))) / 2.0;
        break;
      case 4:
        g = 0.54 - 0.46 * std::cos(p.PI * (1.0 - 2.0 * k));
        break;
      default:
        g = k <= k0 ? 1.0 : std::max(0.0, 1.0 - (k - k0) / w);
        break;
    }
  }
  return p.IPARAM[1] == 1 ? 1.0 - g : g;
}

double CONTINUATION_RESPONSE(double u, double v) {
  const FilterParameters& p = filter_parameters();
  const double h = p.RPARAM[0];
  const double r = std::exp(-p.TWO_PI * h * radius(u, v));
  // Downward continuation amplifies noise without bound; it stops at 20.
  return h < 0.0 ? std::min(r, 20.0) : r;
}

double VERTICAL_INTEGRAL_RESPONSE(double u, double v) {
  const FilterParameters& p = filter_parameters();
  const double k = radius(u, v);
  const double lf = p.LF_CUTOFF;
  const bool ramp = lf > 0.0 && lf <= 1.0;
  if (k < kWavenumberEps) return ramp ? 0.0 : 1.0;
  // The inverse of the vertical derivative of the same order.
  double r = std::pow(std::sqrt(p.CELL_DX * p.CELL_DY) / (p.TWO_PI * k), p.RPARAM[0]);
  const double l = lf / 8.0;
  if (ramp && k < l) r *= std::max(0.0, 1.0 - (l - k) / l);
  return r;
}

double VERTICAL_DERIVATIVE_RESPONSE(double u, double v) {
  const FilterParameters& p = filter_parameters();
  return std::pow(p.TWO_PI * radius(u, v) / std::sqrt(p.CELL_DX * p.CELL_DY), p.RPARAM[0]);
}

double CONTINUATION_RESIDUAL_RESPONSE(double u, double v) {
  const FilterParameters& p = filter_parameters();
  const double x = -p.TWO_PI * radius(u, v) * p.RPARAM[0];
  double term = 1.0, sum = 1.0;
  for (int32_t i = 1; i <= p.IPARAM[0]; ++i) {
    term = term * x / i;
    sum += term;
  }
  return std::exp(x) - sum;
}

double STRIKE_FILTER_RESPONSE(double u, double v) {
  const FilterParameters& p = filter_parameters();
  const double q = p.TWO_PI * radius(u, v);
  if (q <= kWavenumberEps) return 1.0;
  const double band = p.RPARAM[0], roll = p.RPARAM[1], c = p.RPARAM[2];
  double d = std::atan2(v, u) / p.DEG_TO_RAD - p.AZIMUTH;
  if (std::fabs(d) > 90.0) d = d >= 0.0 ? d - 180.0 : d + 180.0;
  const double e = std::fabs(d);
  double f = 0.0;
  if (e < band - roll) {
    f = 0.0;
  } else if (e >= band + roll) {
    f = 1.0;
  } else if (e <= band) {
    f = std::fabs(1.0 - std::sin(90.0 * (band - e) / roll * p.DEG_TO_RAD)) / 2.0;
  } else {
    f = std::fabs(std::sin(90.0 * (e - band) / roll * p.DEG_TO_RAD) + 1.0) / 2.0;
  }
  if (c > 0.0) return 1.0 - (1.0 - f) * (1.0 - std::exp(-c * q));
  return f;
}

double MAGNETIC_LAYER_RESPONSE(double u, double v) {
  const FilterParameters& p = filter_parameters();
  const double q = p.TWO_PI * radius(u, v);
  return std::exp(-p.RPARAM[0] * q) * (1.0 - std::exp(-p.RPARAM[1] * q));
}

double GRAVITY_LAYER_RESPONSE(double u, double v) {
  const double q = filter_parameters().TWO_PI * radius(u, v);
  return q * MAGNETIC_LAYER_RESPONSE(u, v);
}

double TENSOR_TRANSFORM_RESPONSE(double u, double v) {
  const FilterParameters& p = filter_parameters();
  if (p.TWO_PI * radius(u, v) <= kWavenumberEps) return 0.0;
  const double c = p.DIR_COS, s = p.DIR_SIN;
  const int32_t kind = p.IPARAM[1], m = std::abs(kind);
  const double f = u * c + v * s, g = -u * s + v * c;
  const double ff = f * f, gg = g * g, l = ff + gg;
  switch (m) {
    case 4:
      if (kind >= 1) return std::fabs(f * g) > 0.0 ? -l / (f * g) : 0.0;
      return l > 0.0 ? -(f * g) / l : 0.0;
    case 3:
      if (kind >= 1) return std::fabs(ff - gg) > 0.0 ? -l / (ff - gg) : 0.0;
      return l > 0.0 ? -(ff - gg) / l : 0.0;
    case 2:
      if (!(l > 0.0)) return 0.0;
      return kind <= 0 ? (ff + 2.0 * gg) / l : l / (ff + 2.0 * gg);
    default:
      if (!(l > 0.0)) return 0.0;
      return kind <= 0 ? (2.0 * ff + gg) / l : l / (2.0 * ff + gg);
  }
}

void DIRECTIONAL_DERIVATIVE_RESPONSE(double u, double v, double& re, double& im) {
  const FilterParameters& p = filter_parameters();
  const float k = static_cast<float>(radius(u, v));
  re = im = 0.0;
  if (std::fabs(k) > 1.0f) return;
  const float w =
      static_cast<float>(p.TWO_PI * (u * p.DIR_SIN / p.CELL_DX + v * p.DIR_COS / p.CELL_DY));
  const cfloat z = std::pow(cfloat(0.0f, w), cfloat(p.RPARAM[0], 0.0f));
  const float taper = static_cast<float>(high_wavenumber_taper(k));
  re = z.real() * taper;
  im = z.imag() * taper;
}

void RTP_RESPONSE(double u, double v, double& re, double& im) {
  const FilterParameters& p = filter_parameters();
  if (at_origin(u, v, 1.0, re, im)) return;
  const double k = radius(u, v);
  const double incl = p.RPARAM[1];
  if (p.IPARAM[1] == 1 && std::fabs(incl) < 45.0) {
    // Low latitudes: the 45-degree operator, blended into -1 as the inclination falls.
    const double i45 = (incl >= 0.0 ? 45.0 : -45.0) * p.DEG_TO_RAD;
    const double d = p.RPARAM[0] * p.DEG_TO_RAD;
    const float a45 =
        static_cast<float>((std::cos(i45) * std::sin(d) * u + std::cos(i45) * std::cos(d) * v) / k);
    const cfloat theta(static_cast<float>(std::sin(i45)), a45);
    const cfloat r = cfloat(1.0f) / (theta * theta);
    const double s = std::fabs(std::sin(2.0 * incl * p.DEG_TO_RAD));
    re = s * r.real() - (1.0 - s);
    im = s * r.imag();
    return;
  }
  const float a = static_cast<float>((p.FIELD_COS_X * u + p.FIELD_COS_Y * v) / k);
  const float b = static_cast<float>((p.MAG_COS_X * u + p.MAG_COS_Y * v) / k);
  put(reciprocal_of_product(cfloat(static_cast<float>(p.FIELD_COS_Z), a),
                            cfloat(static_cast<float>(p.MAG_COS_Z), b)),
      re, im);
}

void RTE_RESPONSE(double u, double v, double& re, double& im) {
  const FilterParameters& p = filter_parameters();
  if (at_origin(u, v, 1.0, re, im)) return;
  const double k = radius(u, v);
  const float a = static_cast<float>((p.FIELD_COS_X * u + p.FIELD_COS_Y * v) / k);
  cfloat q;
  if (p.IPARAM[1] == 1 && std::fabs(p.RPARAM[1]) < 30.0f) {
    // Low latitudes: operators along and across the wavenumber, weighted by how far
    // the field is from the horizontal.
    const float nf = static_cast<float>(p.FIELD_COS_Z);
    const float pa = static_cast<float>((p.FIELD_COS_X * v - p.FIELD_COS_Y * u) / k);
    float w1 = 0.5f, w2 = 0.5f;
    if (std::fabs(nf) > 0.25f) {
      const float s = std::sqrt(4.0f * (std::fabs(nf) - 0.25f));
      w1 = (1.0f + s) / 2.0f;
      w2 = (1.0f - s) / 2.0f;
    }
    const float big_w1 = (nf * nf + a * a) * w1, big_w2 = (nf * nf + pa * pa) * w2;
    const cfloat ca = cfloat(nf, a) * cfloat(nf, a), cb = cfloat(nf, pa) * cfloat(nf, pa);
    q = (big_w1 * big_w1 / ca + big_w2 * big_w2 / cb) / (big_w1 * big_w1 + big_w2 * big_w2);
  } else {
    const float b = static_cast<float>((p.MAG_COS_X * u + p.MAG_COS_Y * v) / k);
    q = reciprocal_of_product(cfloat(static_cast<float>(p.FIELD_COS_Z), a),
                              cfloat(static_cast<float>(p.MAG_COS_Z), b));
  }
  const double along = v * v / (k * k);
  re = -along * q.real();
  im = -along * q.imag();
}

void PSEUDO_GRAVITY_RESPONSE(double u, double v, double& re, double& im) {
  const FilterParameters& p = filter_parameters();
  if (at_origin(u, v, 1.0 / p.TWO_PI, re, im)) return;
  const double c = p.FIELD_COS_X * u + p.FIELD_COS_Y * v;
  const double e = p.MAG_COS_X * u + p.MAG_COS_Y * v;
  const double o = u * u + v * v;
  const double d = (c * c + p.FIELD_COS_Z2 * o) * (e * e + p.MAG_COS_Z2 * o);
  re = (p.FIELD_MAG_COS_Z * o - c * e) * std::sqrt(o) / (p.TWO_PI * d);
  im = (p.MAG_COS_Z * c + p.FIELD_COS_Z * e) * o / (p.TWO_PI * d);
}

void PHASE_FLIP_RESPONSE(double u, double v, double& re, double& im) {
  const FilterParameters& p = filter_parameters();
  re = im = 0.0;
  if (p.TWO_PI * radius(u, v) <= kWavenumberEps) return;
  const double flip = p.RPARAM[0];
  double d = std::atan2(v, u) / p.DEG_TO_RAD - 90.0;
  if (std::fabs(d - flip) > 180.0) d = d >= 0.0 ? d - 360.0 : d + 360.0;
  const double e = std::fabs(d - flip);
  if (e < 89.0) {
    im = -1.0;
  } else if (e > 91.0) {
    im = 1.0;
  } else {
    im = (e - 90.0) * (e - 90.0) * (e - 90.0);
  }
}

void APPARENT_SUSCEPTIBILITY_RESPONSE(double u, double v, double& re, double& im) {
  const FilterParameters& p = filter_parameters();
  const double q = p.TWO_PI * radius(u, v);
  const double size = p.RPARAM[5], depth = p.RPARAM[6], field = p.RPARAM[4];
  const double e = depth * q <= 3.0 ? std::exp(depth * q) : 20.0;
  const auto prism = [&](double w) {
    const double x = size * p.PI * w;
    return std::fabs(x) < kWavenumberEps ? 1.0 : std::sin(x) / x;
  };
  double re0 = 0.0, im0 = 0.0;
  RTP_RESPONSE(u, v, re0, im0);
  const double prisms = prism(u) * prism(v);
  re = re0 * e / prisms / p.TWO_PI / field;
  im = im0 * e / prisms / p.TWO_PI / field;
}

void TX_RESPONSE(double u, double v, double& re, double& im) {
  field_component(Component::X, u, v, re, im);
}

void TY_RESPONSE(double u, double v, double& re, double& im) {
  field_component(Component::Y, u, v, re, im);
}

void TZ_RESPONSE(double u, double v, double& re, double& im) {
  field_component(Component::Z, u, v, re, im);
}

}  // namespace qel::transforms
