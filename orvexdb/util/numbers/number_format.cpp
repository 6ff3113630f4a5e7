#include "util/numbers/number_format.h"

#include <QLocale>

namespace orvex::util {

std::string format_pattern_for_display(double value, std::string_view pattern) {
  const QLocale locale;
  const QString dec = locale.decimalPoint();
  const QString grp = locale.groupSeparator();
  // Separators outside single bytes (a narrow no-break space) fall back to a blank.
  const char decimal =
      dec.size() == 1 && dec.at(0).unicode() < 128 ? char(dec.at(0).unicode()) : '.';
  const char group = grp.size() == 1 && grp.at(0).unicode() < 128 ? char(grp.at(0).unicode()) : ' ';
  return format_pattern(value, pattern, decimal, group);
}

}  // namespace orvex::util
