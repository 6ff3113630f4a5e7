#include "qelgrid/export/grid_number_texts.h"

#include "qelgrid/viewer/number_field.h"

#include "base/pattern_format.h"
#include "base/plain_numbers.h"

namespace qelgrid::gridexport {

std::string pattern_text(float value) {
  return kestrine::base::format_pattern(static_cast<double>(value),
                                        "  0.000000E+00; -0.000000E+00");
}

std::string general_double_text(double value) { return kestrine::base::plain_number_text(value); }

std::string general_single_text(float value) { return kestrine::base::plain_number_text(value); }

std::string double_number_line(double value) { return general_double_text(value) + " "; }

std::string single_number_line(float value) { return general_single_text(value) + " "; }

std::string integer_text(int64_t value) { return std::to_string(value); }

std::string format_value_field(double value, int32_t width, int32_t decimals) {
  return viewer::format_number_field(static_cast<float>(value), width, decimals);
}

}  // namespace qelgrid::gridexport
