#include "import/readers/zonge/zonge_line_label.h"

#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"
#include "util/numbers/number_format.h"

#include <cmath>

namespace orvex::import {

std::string line_label_at(double number, const std::string& letter_from) {
  const bool whole_tenths = whole_number(std::fabs(number) * 10) % 10 == 0;
  std::string label = util::format_pattern(number, whole_tenths ? "0" : "0.0");
  if (!letter_from.empty()) label += letter_from.back();
  return label;
}

}  // namespace orvex::import
