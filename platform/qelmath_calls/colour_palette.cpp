#include "qelmath_calls/colour_palette.h"

#include "base/numbers.h"
#include "qelmath_calls/qelmath_calls.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kestrine::qelmath {

namespace {

constexpr double degrees_per_radian = 57.29577951;
// Surface orientations of the grey shading and shade rows of styles 5 and 6.
constexpr int32_t orientation_steps = 15;

int32_t entries_of(int32_t style, int32_t given, size_t user_count) {
  switch (style) {
    case 1:
    case 2:
    case -2:
      return 236;
    case 3:
      return static_cast<int32_t>(user_count);
    case 4:
    case 5:
    case 6:
    case -5:
      return 225;
    case 7:
    case 8:
      return 216;
    default:
      return given;
  }
}

PaletteEntry entry_of(const RgbFraction& c) {
  return {palette_byte(c.r), palette_byte(c.g), palette_byte(c.b)};
}

// Grey of one surface orientation lit by the sun; k is the 0-based entry.
int32_t sun_grey(const SunLight& sun, int32_t k) {
  const double az = sun.azimuth / degrees_per_radian;
  const double inc = sun.inclination / degrees_per_radian;
  const double sx = std::sin(az) * std::cos(inc);
  const double sy = std::cos(az) * std::cos(inc);
  const double sz = std::sin(inc);
  const double c0 = std::cos((180.0 - sun.inclination) / degrees_per_radian);
  double d = 1.0;
  if (sun.contrast > 0) {
    d = 1.0 / sun.contrast;
    if (d <= c0) d = 1.0 / sun.contrast + c0;
  }
  const double step = (180.0 / orientation_steps) / degrees_per_radian;
  const int32_t u = k / orientation_steps - 7;
  const int32_t v = k % orientation_steps - 7;
  const double a1 = std::sin(u * step), a2 = std::sin(v * step);
  const double cross = 1.0 - (a1 * a2) * (a1 * a2);
  const double nx = a1 * std::sqrt((1.0 - a2 * a2) / cross);
  const double ny = a2 * std::sqrt((1.0 - a1 * a1) / cross);
  const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
  double s = (nx * sx + ny * sy + nz * sz - c0) / (d - c0);
  s = std::clamp(s, 0.0, 1.0);
  s = (s + 0.15) / 1.2;
  return palette_byte(static_cast<float>(s));
}

}  // namespace

int32_t palette_byte(float fraction) {
  // A component beyond 0..1 (or none at all) would give no byte, or an undefined one.
  if (!(fraction > 0.0f)) return 0;
  const float scaled = std::min(fraction, 1.0f) * 255.0f;
  return static_cast<int32_t>(kestrine::base::round_half_even(scaled));
}

std::vector<int32_t> palette_columns(const Palette& palette) {
  std::vector<int32_t> cols(3 * renderer_palette_rows, 0);
  const size_t n = std::min<size_t>(palette.size(), renderer_palette_rows);
  for (size_t r = 0; r < n; ++r)
    for (size_t c = 0; c < 3; ++c) cols[c * renderer_palette_rows + r] = palette[r][c];
  return cols;
}

SunVector sun_vector(float azimuth, float elevation, float shading_factor) {
  const double az = azimuth / degrees_per_radian, el = elevation / degrees_per_radian;
  SunVector s;
  s.x = static_cast<float>(std::sin(az) * std::cos(el));
  s.y = static_cast<float>(std::cos(az) * std::cos(el));
  s.z = static_cast<float>(std::sin(el));
  s.c180 = static_cast<float>(std::cos((180.0 - elevation) / degrees_per_radian));
  if (shading_factor > 0) {
    s.contrast = 1.0f / shading_factor;
    if (s.contrast <= s.c180) s.contrast += s.c180;
  }
  return s;
}

bool style_reads_colour_table(int32_t style) {
  return style == 2 || style == -2 || style == 5 || style == -5 || style == 6 || style == 8;
}

RgbFraction scheme_colour(float position, float shade, float exponent, int32_t scheme,
                          const ColourTable& table) {
  const auto clcrgb = qelmath_calls().CLCRGB;
  if (!clcrgb) throw std::runtime_error("The numerical library is not available");
  const int32_t count = table.count >= 2 ? table.count : 0;
  RgbFraction c;
  clcrgb(&position, &shade, &exponent, &scheme, &count, table.values.data(), &c.r, &c.g, &c.b);
  return c;
}

RgbFraction hsv_colour(float hue, float saturation, float value) {
  const auto hsvrgb = qelmath_calls().HSVRGB;
  if (!hsvrgb) throw std::runtime_error("The numerical library is not available");
  RgbFraction c;
  hsvrgb(&hue, &saturation, &value, &c.r, &c.g, &c.b);
  return c;
}

int32_t build_scheme_palette(int32_t style, const SunLight& sun, int32_t& count, Palette& palette,
                             std::span<const int32_t> user_colours, const ColourTable& table) {
  count = entries_of(style, count, user_colours.size());
  const int32_t n = std::max(count, 0);
  palette.assign(static_cast<size_t>(n), PaletteEntry{0, 0, 0});
  if (n == 1 && style != 3) throw std::domain_error("A colour ramp needs at least two entries");
  for (int32_t k = 0; k < n; ++k) {
    PaletteEntry& e = palette[static_cast<size_t>(k)];
    if (style == 5 || style == 6) {
      const int32_t i = k % orientation_steps, j = k / orientation_steps;
      const float position = static_cast<float>(i) / 14.0f;
      const float shade = static_cast<float>(j - 7) / 7.7777f;
      e = entry_of(scheme_colour(position, shade, 1.0f, style, table));
    } else if (style == 4) {
      const int32_t grey = sun_grey(sun, k);
      e = {grey, grey, grey};
    } else if (style == 3) {
      const auto c = static_cast<uint32_t>(user_colours[static_cast<size_t>(k)]);
      e = {static_cast<int32_t>(c & 255), static_cast<int32_t>((c >> 8) & 255),
           static_cast<int32_t>((c >> 16) & 255)};
    } else {
      const float position = static_cast<float>(k) / static_cast<float>(n - 1);
      e = entry_of(scheme_colour(position, 0.0f, 1.0f, style, table));
    }
  }
  return style;
}

}  // namespace kestrine::qelmath
