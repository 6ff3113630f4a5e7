// Numbers in the general form the program's parameter and definition files carry: up
// to 15 significant digits, "." as the decimal point whatever the locale, no leading
// zero before the point (.9996, -.5), and the exponent form ("1E+30", "1.5E-05") for
// magnitudes of 1E+15 and above or below 1E-04.
#pragma once

#include <string>

namespace orvex::util {

// The number alone: "-.5", "12", "1E+30".
std::string general_number_text(double value);
// The same with at most that many significant digits (7 for a single-precision value).
std::string general_number_text(double value, int significant_digits);

// The plain number form of the settings and the dialogs: the general form with a blank
// in front unless the value is negative (" 1", " .0025", "-100").
std::string plain_number_text(double value, int significant_digits);

// The number as a field of a listed line: a blank in front unless it is negative, and
// one blank after, so that neighbouring values are parted by two characters.
std::string print_number_field(double value);

}  // namespace orvex::util
