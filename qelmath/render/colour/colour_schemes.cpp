#include "render/colour/colour_schemes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qel::render {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Rgb clamp_rgb(Rgb c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b)}; }

// Rows counted from 0 here; t in 0..1. A one-colour table gives that colour.
Rgb interpolate_table(const ColourTable& table, int32_t n, float t) {
  if (n <= 1) return table.row(0);
  int i = static_cast<int>(static_cast<float>(n - 1) * t);
  if (i >= n - 1) i = n - 2;
  const float f = clamp01(static_cast<float>(n - 1) * t - static_cast<float>(i));
  const Rgb a = table.row(i), b = table.row(i + 1);
  return {(1.0f - f) * a.r + f * b.r, (1.0f - f) * a.g + f * b.g, (1.0f - f) * a.b + f * b.b};
}

int32_t table_count(const ColourTable& table) { return std::clamp(table.count, 0, kTableRows); }

Rgb shaded_colour(float t, float shade, float expo, const ColourTable& table) {
  const float h = clamp01((shade + 1.0f) / 2.0f);
  const float g = std::sqrt(h) - kInvSqrt2;
  float c = g > 0.0f ? 2.6f * g : 1.25f * g;
  if (c != 0.0f && expo > 0.0f && std::fabs(expo - 1.0f) > 0.01f) {
    c = c > 0.0f ? std::pow(c, 1.0f / expo) : -std::pow(std::fabs(c), 1.0f / expo);
  }
  const int32_t n = table_count(table);
  if (n == 0) return six_segment_rainbow(t, c);
  Rgb col;
  int i = static_cast<int>(static_cast<float>(n - 1) * t);
  if (i >= n - 1) {
    col = table.row(n - 1);
  } else {
    const float f = static_cast<float>(n - 1) * t - static_cast<float>(i);
    const Rgb a = table.row(i), b = table.row(i + 1);
    col = {(1.0f - f) * a.r + f * b.r, (1.0f - f) * a.g + f * b.g, (1.0f - f) * a.b + f * b.b};
  }
  if (std::fabs(c) > 0.001f) {
    Hsl hsl = rgb_to_hsl(col);
    hsl.l = (1.0f + c) / 2.0f;
    col = hsl_to_rgb(hsl);
  }
  return col;
}

}  // namespace

ColourTable caller_table(const float* table, int32_t count, int32_t scheme) {
  if (table == nullptr || (count == 0 && scheme != 3)) return {{}, 0};
  return {std::span<const float>(table, static_cast<size_t>(kTableRows) * 3), count};
}

int32_t nint(float x) { return static_cast<int32_t>(std::lround(x)); }

float colour_cube_level(int32_t k) {
  if (k < 0) return 0.0f;
  if (k > 5) return 1.0f;
  return static_cast<float>(k) / 5.0f;
}

Rgb four_segment_rainbow(float t) {
  const int s = std::min(static_cast<int>(4.0f * t), 3);
  const float f = clamp01(4.0f * t - static_cast<float>(s));
  Rgb c;
  switch (s) {
    case 0:
      c = {0.0f, std::sqrt(f), 1.0f};
      break;
    case 1:
      c = {0.0f, 1.0f, 1.0f - f * f};
      break;
    case 2:
      c = {std::sqrt(f), 1.0f, 0.0f};
      break;
    default:
      c = {1.0f, 1.0f - f * f, 0.0f};
      break;
  }
  c = clamp_rgb(c);
  // Mixed hues between the primaries and secondaries lie inside the hue ring; pulling
  // them further in evens out the perceived steps of the ramp.
  const float u = kSqrt2Over3 * c.b - kInvSqrt6 * (c.r + c.g);
  const float w = kInvSqrt2 * (c.g - c.r);
  float a;
  if (u == 0.0f) {
    a = std::numbers::pi_v<float> / 2;
  } else {
    a = std::atan(w / u);
    if (u < 0.0f) a += std::numbers::pi_v<float>;
  }
  const float rho = std::sqrt(u * u + w * w);
  const float intensity = kInvSqrt3 * (c.r + c.g + c.b);
  const float rho2 = 2.0f * rho - kSqrt2Over3;
  const float ca = rho2 * std::cos(a), sa = rho2 * std::sin(a);
  Rgb o;
  o.b = kInvSqrt3 * intensity + kSqrt2Over3 * ca;
  o.g = kInvSqrt3 * intensity - kInvSqrt6 * ca + kInvSqrt2 * sa;
  o.r = kInvSqrt3 * intensity - kInvSqrt6 * ca - kInvSqrt2 * sa;
  return o;
}

Rgb six_segment_rainbow(float t, float c) {
  const float x = 4.0f * t + 0.8f;
  int k;
  float f;
  if (x < 1.0f) {
    k = 0, f = x;
  } else if (x < 2.0f) {
    k = 1, f = x - 1.0f;
  } else if (x < 3.0f) {
    k = 2, f = x - 2.0f;
  } else if (x < 3.6f) {
    k = 3, f = (x - 3.0f) / 0.6f;
  } else if (x < 4.2f) {
    k = 4, f = (x - 3.6f) / 0.6f;
  } else {
    k = 5, f = (x - 4.0f) / 0.8f;
    f = f * f;
  }
  const float q1 = 0.1f * (1.0f - f) * (1.0f - f) + 0.75f;
  const float q2 = 0.1f * f * f + 0.85f;
  const bool dark = (k == 2) ? c <= 0.0f : c <= 0.001f;
  const float e = 1.0f + c;
  if (dark) {
    switch (k) {
      case 0:
        return {e * (1.0f - f * f), 0.0f, e};
      case 1:
        return {0.0f, e * f * q1, e};
      case 2:
        return {0.0f, q2 + c, e * (1.0f - f)};
      case 3:
        return {e * f, e, 0.0f};
      case 4:
        return {e, e * (1.0f - f), 0.0f};
      default: {
        const float h = 1.0f + c / 2.0f;
        return {h, h * f, h * f};
      }
    }
  }
  switch (k) {
    case 0:
      return {1.0f - f * f * (1.0f - c), c, 1.0f};
    case 1:
      return {c, c + (1.0f - c) * f * q1, 1.0f};
    case 2:
      return {c, q2, 1.0f - f * (1.0f - c)};
    case 3:
      return {c + f * (1.0f - c), 1.0f, c};
    case 4:
      return {1.0f, 1.0f - f * (1.0f - c), c};
    default:
      return {1.0f, c + (1.0f - c) * f, c + (1.0f - c) * f};
  }
}

Rgb clcrgb(float v, float shade, float expo, int32_t scheme, const ColourTable& table) {
  if (v < -1.0f) return {0.0f, 0.0f, 0.0f};
  if (v < 0.0f) return {1.0f, 1.0f, 1.0f};
  const int32_t m = scheme < 0 ? -scheme : scheme;
  if (m == 7 || m == 8) {
    const int32_t n = nint(215.0f * clamp01(v));
    return {colour_cube_level((n / 36) % 6), colour_cube_level((n / 6) % 6),
            colour_cube_level(n % 6)};
  }
  // NaN lands on 0 rather than spreading into the colour.
  const float t = std::isnan(v) ? 0.0f : clamp01(v);
  const int32_t n = table_count(table);
  Rgb c;
  if (m == 1 || m == 4 || m >= 10) {
    const float g = std::sqrt(t);
    c = {g, g, g};
  } else if (scheme == 3) {
    // Rows 1..8 of the table (0-based) for V 0..1; a value past 1 stays inside the table.
    const float k = std::min(7.0f * v, static_cast<float>(kTableRows - 2));
    c = table.row(nint(k) + 1);
  } else if (m == 5 || m == 6) {
    c = shaded_colour(t, shade, expo, table);
  } else if (scheme == 9) {
    if (2.0f * t < 1.0f) {
      c = {2.0f * t, 2.0f * t, 1.0f};
    } else {
      const float u = 2.0f * t - 1.0f;
      c = {1.0f, 1.0f - u, 1.0f - u};
    }
  } else if (n != 0) {
    c = interpolate_table(table, n, t);
  } else if (scheme == -2) {
    c = six_segment_rainbow(t, 0.0f);
  } else {
    c = four_segment_rainbow(t);
  }
  return clamp_rgb(c);
}

int32_t colormap(int32_t scheme, float azimuth, float elevation, std::span<const int32_t> packed,
                 const ColourTable& table, int32_t requested, IntPalette& pal) {
  int32_t n;
  switch (scheme) {
    case 1:
    case 2:
    case 9:
    case -2:
      n = 236;
      break;
    case 3:
      n = 16;
      break;
    case 4:
    case 5:
    case 6:
    case -5:
      n = 225;
      break;
    case 7:
    case 8:
      n = 216;
      break;
    default:
      n = std::clamp(requested, 0, 254);
      break;  // the palette holds 254 colours
  }
  auto store = [&](int i, Rgb c) {
    pal.at(i + 1, 0) = nint(255.0f * c.r);
    pal.at(i + 1, 1) = nint(255.0f * c.g);
    pal.at(i + 1, 2) = nint(255.0f * c.b);
  };
  const float deg = std::numbers::pi_v<float> / 180.0f;
  for (int i = 1; i <= n; ++i) {
    if (scheme == 5 || scheme == 6) {
      const int j = (i - 1) % 15;
      const int k = (i - 1) / 15 - 7;
      store(i, clcrgb(static_cast<float>(j) / 14.0f, static_cast<float>(k) / 7.7777f, 1.0f, scheme,
                      table));
    } else if (scheme == -5) {
      store(i,
            clcrgb(static_cast<float>(i - 1) / static_cast<float>(n - 1), 0.0f, 1.0f, -5, table));
    } else if (scheme == 4) {
      const float a = 12.0f * deg * static_cast<float>((i - 1) / 15 - 7);
      const float b = 12.0f * deg * static_cast<float>((i - 1) % 15 - 7);
      const float sa = std::sin(a), sb = std::sin(b);
      const float den = 1.0f - sa * sa * sb * sb;
      const float nx = sa * std::sqrt((1.0f - sb * sb) / den);
      const float ny = sb * std::sqrt((1.0f - sa * sa) / den);
      const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
      const float az = azimuth * deg, el = elevation * deg;
      const float sx = std::sin(az) * std::cos(el), sy = std::cos(az) * std::cos(el),
                  sz = std::sin(el);
      const float c0 = std::cos((180.0f - elevation) * deg);
      const float s = clamp01((sx * nx + sy * ny + sz * nz - c0) / (1.0f - c0));
      const int32_t g = nint(255.0f * ((s + 0.15f) / 1.2f));
      pal.at(i + 1, 0) = pal.at(i + 1, 1) = pal.at(i + 1, 2) = g;
    } else if (scheme == 3) {
      const uint32_t p = i - 1 < static_cast<int>(packed.size())
                             ? static_cast<uint32_t>(packed[static_cast<size_t>(i - 1)])
                             : 0u;
      pal.at(i + 1, 0) = static_cast<int32_t>(p & 0xFFu);
      pal.at(i + 1, 1) = static_cast<int32_t>((p >> 8) & 0xFFu);
      pal.at(i + 1, 2) = static_cast<int32_t>((p >> 16) & 0xFFu);
    } else {
      store(i,
            clcrgb(static_cast<float>(i) / static_cast<float>(n + 1), 0.0f, 1.0f, scheme, table));
    }
  }
  for (int col = 0; col < 3; ++col) {
    pal.at(0, col) = 255;
    pal.at(1, col) = 0;
  }
  return n + 2;
}

}  // namespace qel::render
