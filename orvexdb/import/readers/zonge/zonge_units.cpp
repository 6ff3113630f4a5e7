#include "import/readers/zonge/zonge_units.h"

#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"

#include "base/text.h"

#include <cctype>

namespace orvex::import {

namespace {

// The factor of a letter; 0 when the table has no such letter.
double letter_factor(char letter, ZongeUnit unit) {
  switch (unit) {
    case ZongeUnit::ChannelMagnitude:
      if (letter == 'K') return 0.001;
      [[fallthrough]];
    case ZongeUnit::HarmonicMagnitude:
      if (letter == 'M') return 1000;
      if (letter == 'U') return 1000000;
      return 0;
    case ZongeUnit::Resistivity:
      if (letter == 'U') return 0.000001;
      if (letter == 'M') return 0.001;
      if (letter == 'K') return 1000;
      return 0;
    case ZongeUnit::ContactResistance:
      if (letter == 'K') return 1000;
      if (letter == 'M') return 1000000;
      return 0;
  }
  return 0;
}

bool is_magnitude(ZongeUnit unit) {
  return unit == ZongeUnit::ChannelMagnitude || unit == ZongeUnit::HarmonicMagnitude;
}

}  // namespace

ZongeUnitValue read_zonge_unit_value(std::string field, ZongeUnit unit) {
  double factor = 1;
  if (!field.empty()) {
    char& last = field.back();
    const double found = letter_factor(kestrine::base::ascii_upper(last), unit);
    if (found != 0) factor = found;
    // Magnitudes lose only a known letter; the other values lose any last character
    // that is not a digit.
    const bool blank =
        is_magnitude(unit) ? found != 0 : !std::isdigit(static_cast<unsigned char>(last));
    if (blank) last = ' ';
  }
  ZongeUnitValue result{field, file_number(field)};
  if (result.value) {
    if (is_magnitude(unit))
      *result.value = *result.value / factor * 1000;
    else if (unit == ZongeUnit::ContactResistance)
      *result.value = *result.value * factor / 1000;
    else
      *result.value *= factor;
  }
  return result;
}

}  // namespace orvex::import
