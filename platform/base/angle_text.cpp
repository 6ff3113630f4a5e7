#include "base/angle_text.h"

#include "base/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kestrine::base {

namespace {

std::string printf_text(const char* format, auto... values) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, values...);
  return buf;
}

// "%*.*f" in the C locale.
std::string fixed_field(double value, int width, int decimals) {
  return kestrine::base::right_aligned(kestrine::base::fixed_text(value, decimals), width);
}

}  // namespace

void format_dms(double value, std::string& text, int32_t mode) {
  text = " ";
  const int64_t magnitude = std::llabs(int64_t(mode));
  // Seconds are counted in thousandths for the decimal forms; modes 4 and 5 count in
  // their own decimals so that the digits they print mean something.
  int64_t f = 1;
  if (magnitude <= 1)
    f = 1000;
  else if (magnitude == 4)
    f = 10000;
  else if (magnitude == 5)
    f = 100000;

  const double scaled = std::fabs(value) * 3600.0 * double(f);
  if (!std::isfinite(scaled)) return;
  const double t_real = std::nearbyint(scaled);
  // The count must fit 32 bits; the finer modes are held to the same largest angle as
  // the whole-second ones.
  const double limit = double(std::numeric_limits<int32_t>::max()) * (f > 1000 ? double(f) : 1.0);
  if (t_real > limit) return;
  const auto t = int64_t(t_real);

  const int64_t degrees = t / (3600 * f);
  const int64_t minutes = (t / (60 * f)) % 60;
  const int64_t second_units = t % (60 * f);

  std::string s = printf_text("%4lld", static_cast<long long>(degrees)) + " " +
                  printf_text("%2lld", static_cast<long long>(minutes));
  switch (magnitude) {
    case 0:
    case 1:
      s += " " + fixed_field(double(second_units) / double(f), 6, 3);
      break;
    case 2:
      s += " " + printf_text("%2lld", static_cast<long long>(second_units));
      break;
    case 3:
      s += "'" + printf_text("%2lld", static_cast<long long>(second_units)) + "\"";
      break;
    case 4:
      s += " " + fixed_field(double(second_units) / double(f), 7, 4);
      break;
    case 5:
      s += " " + fixed_field(double(second_units) / double(f), 8, 5);
      break;
    default:
      break;
  }

  if (mode < 0) {
    s += value >= 0 ? "N" : "S";
  } else if (mode > 0) {
    s += value >= 0 ? "E" : "W";
  } else if (value < 0) {
    const auto first = s.find_first_not_of(' ');
    if (first == 0)
      s.insert(s.begin(), '-');  // no blank left in a degree field of 1000 or more
    else
      s[first - 1] = '-';
  }
  text = s;
}

std::string format_dms(double value, int32_t mode) {
  std::string text;
  format_dms(value, text, mode);
  return text;
}

}  // namespace kestrine::base
