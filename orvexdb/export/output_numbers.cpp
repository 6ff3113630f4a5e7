#include "export/output_numbers.h"

#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"

namespace orvex::output {

std::string number_cell(double value, std::string_view pattern, int32_t width) {
  return util::pad_left(number_text(value, pattern), width);
}

std::string number_text(double value, std::string_view pattern) {
  return util::format_pattern(value, pattern, '.', ',');
}

}  // namespace orvex::output
