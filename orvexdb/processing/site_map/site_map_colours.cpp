#include "processing/site_map/site_map_colours.h"

#include "qelmath_calls/qelmath_calls.h"
#include "util/numbers/locale_numbers.h"
#include "util/runtime/program_preferences.h"
#include "util/math/small_math.h"
#include "util/runtime/support_libraries.h"

#include <cmath>
#include <stdexcept>

namespace orvex::processing {

namespace {

constexpr int32_t white = 0xFFFFFF;

int32_t channel(float fraction) {
  return static_cast<int32_t>(util::round_half_even(static_cast<double>(fraction) * 255.0));
}

float linear(float value, float range_min, float range_max) {
  return (value - range_min) / (range_max - range_min);
}

}  // namespace

int32_t ramp_colour(float t) {
  if (!util::load_qelmath()) throw std::runtime_error("The numerical library is not available");
  auto* clcrgb = kestrine::qelmath::qelmath_calls().CLCRGB;
  if (!clcrgb) throw std::runtime_error("The numerical library is not available");
  const float lower = 0.0f, upper = 1.0f;
  const int32_t scheme = 2, table_count = 0;
  float r = 0, g = 0, b = 0;
  // No user table: the red result doubles as the table argument.
  clcrgb(&t, &lower, &upper, &scheme, &table_count, &r, &r, &g, &b);
  return channel(r) + 256 * channel(g) + 65536 * channel(b);
}

int32_t get_colour_for_value(int32_t colour_index, float range_min, float range_max, float& value) {
  const util::ProgramPreferences& prefs = util::program_preferences();
  const bool empty_range = range_max == range_min;
  float v = value;
  float t = 0;
  if ((colour_index == 1 || colour_index == 2) && v > 0) {
    if (v <= range_min || empty_range) {
      t = 0;
    } else if (v >= range_max) {
      t = 1;
    } else {
      const float span = util::log10_abs(range_max / range_min);
      // A range starting at 0 has no logarithmic scale: place the value linearly.
      if (prefs.DisplayLogRes == 1 && range_min > 0 && span != 0)
        t = util::log10_abs(v / range_min) / span;
      else
        t = linear(v, range_min, range_max);
    }
    if (prefs.DisplayResAsConductivitiy == 1) t = 1 - t;
  } else if (colour_index == 9 && v > -9990) {
    if (prefs.DisplayAbsoluteVP == 1) v = std::fabs(v);
    if (v <= range_min || empty_range)
      t = 0;
    else if (v >= range_max)
      t = 1;
    else
      t = linear(v, range_min, range_max);
  } else {
    // Z-scores are placed by their size.
    if ((colour_index == 4 || colour_index == 8) && v > -9999) v = std::fabs(v);
    if (colour_index == 1 || colour_index == 2 || colour_index == 9 || !(v > -9990)) return white;
    if (v < range_min || empty_range)
      t = 0;
    else if (v > range_max)
      t = 1;
    else
      t = linear(v, range_min, range_max);
  }
  value = t;
  return ramp_colour(t);
}

}  // namespace orvex::processing
