#include "util/numbers/number_format.h"

#include <QLocale>

namespace orvex::util {

DisplaySeparators display_separators() {
  const QLocale locale;
  const QString dec = locale.decimalPoint();
  const QString grp = locale.groupSeparator();
  // Separators outside single bytes (a narrow no-break space) fall back to a blank.
  return {dec.size() == 1 && dec.at(0).unicode() < 128 ? char(dec.at(0).unicode()) : '.',
          grp.size() == 1 && grp.at(0).unicode() < 128 ? char(grp.at(0).unicode()) : ' '};
}

std::string format_pattern_for_display(double value, std::string_view pattern) {
  return format_pattern_for_display(value, pattern, display_separators());
}

std::string format_pattern_for_display(double value, std::string_view pattern,
                                       const DisplaySeparators& separators) {
  return format_pattern(value, pattern, separators.decimal, separators.group);
}

}  // namespace orvex::util
