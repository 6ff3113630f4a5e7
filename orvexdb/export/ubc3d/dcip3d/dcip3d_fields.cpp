#include "export/ubc3d/dcip3d/dcip3d_fields.h"

#include "export/output_numbers.h"

#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"

namespace orvex::output {

std::string dcip3d_coordinate_field(double value) {
  return spaced_number_cell(value, "0.00", dcip3d_field_width);
}

std::string dcip3d_value_field(double value) {
  return spaced_number_cell(value, "0.0000E+0", dcip3d_field_width);
}

std::string dcip3d_name_field(std::string_view name) {
  return util::pad_left(name, dcip3d_field_width);
}

std::string dcip3d_padded(std::string_view text, int width) {
  if (text.size() >= static_cast<size_t>(width)) return std::string(text);
  return util::pad_left(text, width);
}

std::string dcip3d_plain_number(double value) { return util::format_pattern(value, "0.00"); }

}  // namespace orvex::output
