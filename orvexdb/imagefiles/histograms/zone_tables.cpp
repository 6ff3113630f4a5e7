// Zone tables and colour-scale tables as zone values, and the lookup that gives every
// zone an equal share of the colour scale.
#include "base/text.h"
#include "imagefiles/colour_routines.h"
#include "imagefiles/histograms/histogram_file.h"
#include "imagefiles/histograms/histogram_readers.h"
#include "text/section_text.h"
#include "util/numbers/locale_numbers.h"
#include "util/math/small_math.h"
#include "util/parsing/text_tokens.h"

#include <algorithm>
#include <cmath>

namespace orvex::imagefiles {

namespace {

using kestrine::base::ascii_upper;
using kestrine::text::at_end_of_text;
using kestrine::text::find_marker_line;
using kestrine::text::first_nonblank_line;
using kestrine::text::read_trimmed_line;
using kestrine::text::scan_definitions;
using kestrine::text::split_list;
using kestrine::text::text_after_equals;

constexpr const char* zone_format = "This zon table does not the correct format";
constexpr const char* scale_format = "This awc table does not the correct format";
// Class values of a colour-scale table.
constexpr size_t scale_zones = 255;

std::vector<std::string> tokens_of(std::string line) {
  std::vector<std::string> tokens;
  while (!std::string_view(kestrine::base::trim_white(line)).empty())
    tokens.push_back(util::next_token(line));
  return tokens;
}

void check_zone_header(const std::string& line) {
  std::string upper = ascii_upper(line);
  if (upper.find("ZON") == std::string::npos || upper.size() < 2)
    throw HistogramFormatError(zone_format);
  std::vector<std::string> names = tokens_of(upper.substr(1, upper.size() - 2));
  auto has = [&](const char* a, const char* b) {
    return std::find_if(names.begin() + std::min<size_t>(1, names.size()), names.end(),
                        [&](const std::string& n) { return n == a || n == b; }) != names.end();
  };
  if (!has("CYN", "RED") || !has("MAG", "GREEN") || !has("YEL", "BLUE"))
    throw HistogramFormatError(zone_format);
}

// z(n) continues the step of the two values before it (the last class of a table has
// no upper bound of its own).
void extend_last(std::vector<float>& z) {
  const size_t n = z.size();
  if (n >= 3) z[n - 1] = 2 * z[n - 2] - z[n - 3];
}

double scale_value(const std::string& text) { return util::leading_number(text); }

std::vector<float> palette_zones(std::istream& in) {
  if (!find_marker_line(in, "[palette]")) throw HistogramFormatError(scale_format);
  std::vector<float> z;
  for (size_t i = 0; i < scale_zones; ++i) {
    if (at_end_of_text(in)) throw HistogramFormatError(scale_format);
    z.push_back(static_cast<float>(scale_value(text_after_equals(read_trimmed_line(in)))));
    read_trimmed_line(in);
    read_trimmed_line(in);
  }
  return z;
}

struct Connection {
  double x, y;
};

// The relative value at t of the curve through the connection points: a natural cubic
// spline through three or more, a straight line between two.
std::vector<double> curve_values(const std::vector<Connection>& points) {
  std::vector<double> xs, ys;
  for (const Connection& p : points) xs.push_back(p.x), ys.push_back(p.y);
  for (size_t i = 1; i < xs.size(); ++i)
    if (!(xs[i] > xs[i - 1])) throw HistogramFormatError(scale_format);
  std::vector<double> s;
  if (points.size() >= 3) {
    const CubicSpline spline(xs, ys);
    for (size_t i = 0; i < scale_zones; ++i) s.push_back(spline(double(i) / 254.0));
  } else {
    for (size_t i = 0; i < scale_zones; ++i) {
      const double t = std::clamp(double(i) / 254.0, xs[0], xs[1]);
      s.push_back(ys[0] + (ys[1] - ys[0]) * (t - xs[0]) / (xs[1] - xs[0]));
    }
  }
  return s;
}

std::vector<float> connection_zones(std::istream& in) {
  bool logarithmic = false;
  double minimum = 0, maximum = 1;
  const auto connections =
      scan_definitions(in, "Connections", [&](const std::string& key, const std::string& v) {
        if (key == "Logarithmic") logarithmic = v == "1";
        const auto number = util::locale_number(v);
        if (key == "Minimum" && number) minimum = *number;
        if (key == "Maximum" && number) maximum = *number;
      });
  if (!connections || connections->empty()) throw HistogramFormatError(scale_format);
  std::vector<Connection> points;
  for (const std::string& point : split_list(*connections, ':')) {
    const size_t comma = point.find(',');
    points.push_back({scale_value(point.substr(0, comma)),
                      comma == std::string::npos ? 0.0 : scale_value(point.substr(comma + 1))});
  }
  if (points.size() <= 1) throw HistogramFormatError(scale_format);
  if (logarithmic) {
    minimum = util::log10_abs(minimum);
    maximum = util::log10_abs(maximum);
  }
  std::vector<float> z;
  for (const double s : curve_values(points)) {
    const double v = minimum + (maximum - minimum) * s;
    z.push_back(static_cast<float>(logarithmic ? std::pow(10.0, v) : v));
  }
  return z;
}

}  // namespace

std::vector<float> read_zone_table(std::istream& in, bool logarithmic) {
  const auto header = first_nonblank_line(in);
  if (!header) throw HistogramFormatError(zone_format);
  check_zone_header(*header);
  std::vector<float> z;
  while (!at_end_of_text(in)) {
    const std::vector<std::string> tokens = tokens_of(read_trimmed_line(in));
    if (tokens.empty()) continue;
    if (z.size() == max_zones)
      throw std::length_error("A zone table holds at most " + std::to_string(max_zones) + " zones");
    for (const std::string& t : tokens)
      if (!util::is_numeric(t)) throw HistogramFormatError(zone_format);
    z.push_back(static_cast<float>(*util::locale_number(tokens[0])));
  }
  if (z.size() < 2) throw HistogramFormatError(zone_format);
  extend_last(z);
  if (logarithmic)
    for (float& v : z) v = static_cast<float>(std::pow(10.0, v));
  return z;
}

std::vector<float> read_colour_scale_zones(std::istream& in) {
  const auto first = first_nonblank_line(in);
  if (!first) throw HistogramFormatError(scale_format);
  const std::string upper = ascii_upper(*first);
  std::vector<float> z;
  if (upper.find("[INFORMATION]") != std::string::npos)
    z = palette_zones(in);
  else if (upper.find("[AGSCOLORSCALE]") != std::string::npos)
    z = connection_zones(in);
  else
    throw HistogramFormatError(scale_format);
  extend_last(z);
  return z;
}

float lookup_from_zones(std::span<const float> z, std::span<int32_t> colour_lookup) {
  const size_t nz = z.size();
  const auto step = static_cast<float>((static_cast<double>(z[nz - 1]) - z[0]) / 4095.01);
  size_t j = 0;
  const double share = 4095.0 / static_cast<double>(nz - 1);
  for (size_t k = 0; k < colour_lookup.size(); ++k) {
    const double v = z[0] + static_cast<double>(step) * static_cast<double>(k);
    while (v > z[j + 1] && j < nz - 2) ++j;
    const double width = static_cast<double>(z[j + 1]) - z[j];
    // A zone of no width takes no share, rather than dividing by zero.
    const double within = width != 0 ? (v - z[j]) / width : 0.0;
    double position = util::round_half_even((within + static_cast<double>(j)) * share + 1.0);
    if (!std::isfinite(position)) position = 1;
    colour_lookup[k] = static_cast<int32_t>(std::clamp(position, 1.0, 4096.0));
  }
  return step;
}

void derive_class_counts(std::span<int32_t> colour_lookup, std::span<int32_t> class_counts) {
  const size_t n = colour_lookup.size();
  if (colour_lookup[n - 1] <= colour_lookup[0]) {
    for (size_t k = 0; k < n; ++k) {
      colour_lookup[k] = static_cast<int32_t>(k + 1);
      class_counts[k] = 1;
    }
    return;
  }
  class_counts[0] = 0;
  for (size_t k = 1; k < n; ++k) class_counts[k] = colour_lookup[k] - colour_lookup[k - 1];
}

}  // namespace orvex::imagefiles
