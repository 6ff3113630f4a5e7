#include "export/output_numbers.h"

#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"

namespace orvex::output {

std::string number_cell(double value, std::string_view pattern, int32_t width) {
  return util::pad_left(util::format_pattern(value, pattern, '.', ','), width);
}

}  // namespace orvex::output
