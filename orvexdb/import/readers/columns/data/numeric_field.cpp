#include "import/readers/columns/data/numeric_field.h"

#include "db/null_values.h"
#include "util/numbers/locale_numbers.h"

#include "base/text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orvex::import {

void parse_numeric_field(std::string_view text, bool& missing, double& value) {
  missing = true;
  value = db::kNullValue;
  const std::string_view trimmed = kestrine::base::trim_white(text);
  // Most cells hold digits only: an upper-case copy is made when a letter needs it.
  std::string upper_copy;
  std::string_view upper = trimmed;
  if (std::any_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    upper_copy = kestrine::base::ascii_upper(trimmed);
    upper = upper_copy;
  }
  if (upper == "*" || upper == "TN") return;
  // Read once: the test of a number is this reading's success.
  const auto number = util::locale_number(upper);
  // Non-finite values are missing rather than spread into the reading.
  if (!number || !std::isfinite(*number)) return;
  if (*number == -999.0 || *number < -1e30) return;
  value = *number;
  missing = false;
}

bool unreadable_number(std::string_view text) {
  if (text.find_first_of("0123456789") == std::string_view::npos) return false;
  return !util::is_numeric(kestrine::base::ascii_upper(kestrine::base::trim_white(text)));
}

}  // namespace orvex::import
