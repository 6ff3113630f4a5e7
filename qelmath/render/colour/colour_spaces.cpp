#include "render/colour/colour_spaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qel::render {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
}  // namespace

Hsl rgb_to_hsl(Rgb c) {
  const float r = clamp01(c.r), g = clamp01(c.g), b = clamp01(c.b);
  const float mx = std::max({r, g, b});
  const float mn = std::min({r, g, b});
  Hsl out;
  out.l = (mx + mn) / 2.0f;
  if (mx == mn) return out;
  const float d = mx - mn;
  out.s = out.l <= 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
  if (r == mx)
    out.h = (g - b) / d;
  else if (g == mx)
    out.h = (b - r) / d + 2.0f;
  else
    out.h = (r - g) / d + 4.0f;
  return out;
}

Rgb hsl_to_rgb(Hsl c) {
  if (c.s == 0.0f) return {c.l, c.l, c.l};
  const float m1 = c.l <= 0.5f ? c.l * (1.0f - c.s) : c.l - c.s * (1.0f - c.l);
  const float m2 = 2.0f * c.l - m1;
  const float d = m2 - m1;
  const float h = c.h;
  Rgb o;
  if (h < 1.0f) {
    o.r = m2;
    if (h < 0.0f) {
      o.g = m1;
      o.b = m1 - h * d;
    } else {
      o.b = m1;
      o.g = m1 + h * d;
    }
  } else if (h < 3.0f) {
    o.g = m2;
    if (h < 2.0f) {
      o.b = m1;
      o.r = m1 - (h - 2.0f) * d;
    } else {
      o.r = m1;
      o.b = m1 + (h - 2.0f) * d;
    }
  } else {
    o.b = m2;
    if (h < 4.0f) {
      o.r = m1;
      o.g = m1 - (h - 4.0f) * d;
    } else {
      o.g = m1;
      o.r = m1 + (h - 4.0f) * d;
    }
  }
  return o;
}

Cylinder rgb_to_cylinder(Rgb& c) {
  c.r = clamp01(c.r);
  c.g = clamp01(c.g);
  c.b = clamp01(c.b);
  const float u = kSqrt2Over3 * c.b - kInvSqrt6 * (c.r + c.g);
  const float w = kInvSqrt2 * (c.g - c.r);
  Cylinder out;
  if (u == 0.0f) {
    out.h = kHalfPi;
  } else {
    out.h = std::atan(w / u);
    if (u < 0.0f) out.h += kPi;
  }
  out.s = std::sqrt(u * u + w * w);
  out.v = kInvSqrt3 * (c.r + c.g + c.b);
  return out;
}

Rgb cylinder_to_rgb(Cylinder c) {
  const float cs = c.s * std::cos(c.h);
  const float sn = c.s * std::sin(c.h);
  Rgb o;
  o.b = clamp01(kInvSqrt3 * c.v + kSqrt2Over3 * cs);
  o.g = clamp01(kInvSqrt3 * c.v - kInvSqrt6 * cs + kInvSqrt2 * sn);
  o.r = clamp01(kInvSqrt3 * c.v - kInvSqrt6 * cs - kInvSqrt2 * sn);
  return o;
}

HsvDegrees rgb_to_hsv_degrees(Rgb c) {
  const float r = clamp01(c.r), g = clamp01(c.g), b = clamp01(c.b);
  const float mx = std::max({r, g, b});
  const float mn = std::min({r, g, b});
  const float d = mx - mn;
  HsvDegrees out;
  if (d > 0.0f) {
    if (r == mx) {
      float q = std::fmod((g - b) / d, 6.0f);
      if (q < 0.0f) q += 6.0f;
      out.h = 60.0f * q;
    } else if (g == mx) {
      out.h = 60.0f * ((b - r) / d + 2.0f);
    } else {
      out.h = 60.0f * ((r - g) / d + 4.0f);
    }
  }
  out.s = mx != 0.0f ? d / mx : 0.0f;
  out.v = mx;
  return out;
}

Rgb hsv_degrees_to_rgb(HsvDegrees c) {
  // A hue is an angle: 360 and negative hues wrap onto the circle rather than fall
  // outside every sector.
  double h = std::isfinite(c.h) ? std::fmod(static_cast<double>(c.h), 360.0) : 0.0;
  if (h < 0.0) h += 360.0;
  if (h >= 360.0) h = 0.0;
  const double v = c.v, s = c.s;
  const double cc = v * s;
  double hm = std::fmod(h / 60.0, 2.0);
  const double x = std::clamp(cc * (1.0 - std::fabs(hm - 1.0)), 0.0, 1.0);
  const double m = std::clamp(v * (1.0 - s), 0.0, 1.0);
  double r, g, b;
  switch (static_cast<int>(h / 60.0)) {
    case 0:
      r = cc + m, g = x + m, b = m;
      break;
    case 1:
      r = x + m, g = cc + m, b = m;
      break;
    case 2:
      r = m, g = cc + m, b = x + m;
      break;
    case 3:
      r = m, g = x + m, b = cc + m;
      break;
    case 4:
      r = x + m, g = m, b = cc + m;
      break;
    default:
      r = cc + m, g = m, b = x + m;
      break;
  }
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}

}  // namespace qel::render
