// Numbers in the general form the stored settings, parameter and definition files carry:
// up to 15 significant digits, "." as the decimal point whatever the locale, no leading
// zero before the point (.9996, -.5), and the exponent form ("1E+30", "1.5E-05") for
// magnitudes of 1E+15 and above or below 1E-04.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrine::base {

// The number alone: "-.5", "12", "1E+30". With fewer significant digits the exponent
// form starts at 1E+digits.
std::string general_number_text(double value, int significant_digits = 15);

// The plain number form of the stored settings: a blank before a value that is not
// negative, at most 7 significant digits for a single-precision value and 15 for a
// double (" .5", " 1", "-100", " .0025", " 1.234568E+07", " 1E+20").
std::string plain_number_text(double value);
std::string plain_number_text(float value);
// The plain form with at most that many significant digits.
std::string plain_number_text(double value, int significant_digits);

// The number as a field of a listed line: a blank in front unless it is negative, and
// one blank after, so that neighbouring values are parted by two characters.
std::string print_number_field(double value);

// A stored part as a number: "." is the point, outer blanks are ignored, exponents are
// read; an empty part, other text or a non-finite value is not a number.
std::optional<double> read_plain_number(std::string_view part);

}  // namespace kestrine::base
