#include "eminv/results/em_result_lines.h"

#include "util/math/small_math.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"

namespace orvex::eminv {

namespace {

constexpr const char* kOneDecimal = "0.0";
constexpr const char* kTwoDecimals = "0.00";
constexpr const char* kExponent = "0.0000E+00";

std::string place_fields(const EmStationPlace& at) {
  return em_result_field(at.station, kOneDecimal, 10) + em_result_field(at.east, kOneDecimal, 10) +
         em_result_field(at.north, kOneDecimal, 10);
}

}  // namespace

std::string em_result_field(double value, std::string_view pattern, int width) {
  const std::string text = util::format_pattern(value, pattern);
  if (text.size() >= static_cast<std::size_t>(width)) return " " + text;
  return util::pad_left(text, width);
}

std::string em_profile_line(std::string_view line, const EmStationPlace& at, double dtm,
                            double heliz, double misfit, double basement) {
  return std::string(line) + " " + place_fields(at) + em_result_field(dtm, kTwoDecimals, 10) +
         em_result_field(heliz, kTwoDecimals, 10) + em_result_field(dtm + heliz, kTwoDecimals, 10) +
         em_result_field(misfit, kExponent, 12) + em_result_field(basement, kTwoDecimals, 12);
}

std::string em_error_line(const EmStationPlace& at, double time, double observed, double modelled,
                          double error, double weight) {
  return place_fields(at) + em_result_field(time, "0.000000", 12) +
         em_result_field(observed, kExponent, 12) + em_result_field(modelled, kExponent, 12) +
         em_result_field(error, kTwoDecimals, 10) + em_result_field(weight, kTwoDecimals, 10);
}

std::string em_model_line(std::string_view line, const EmStationPlace& at, double rl, double depth,
                          double resistivity) {
  std::string text = std::string(line) + " " + place_fields(at) +
                     em_result_field(rl, kTwoDecimals, 12) +
                     em_result_field(depth, kTwoDecimals, 12);
  if (!(resistivity > 0)) return text + em_no_resistivity_fields;
  return text + em_result_field(1.0 / resistivity, kExponent, 12) +
         em_result_field(resistivity, kExponent, 12) +
         em_result_field(util::log10_abs(resistivity), kExponent, 12);
}

}  // namespace orvex::eminv
