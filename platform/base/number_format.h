// Locale-independent writing of numbers: '.' is always the decimal point, whatever
// locale the process or its host set for the C library. The forms are those of printf's
// %f, %e and %g in the C locale, written with std::to_chars.
#pragma once

#include <string>
#include <string_view>

namespace kestrine::base {

// As "%.*f": `decimals` digits after the point (a negative count means 6, as in printf).
std::string fixed_text(double value, int decimals);
// As "%.*e": one digit, the point, `decimals` digits, "e", the exponent's sign and at
// least two exponent digits ("1.50e+03").
std::string scientific_text(double value, int decimals);
// As "%.*g": at most `significant` significant digits, trailing zeros dropped, the
// exponent form for exponents below -4 or from `significant` up.
std::string general_text(double value, int significant);

// The shortest text ("0.1", "2.5", "1", "1e+20") that reads back to exactly the same
// single-precision value.
std::string shortest_float_text(float value);
// The fewest significant digits that read back to exactly the same value, written
// plainly for decimal exponents from -5 below the digit count of the type (7 for a
// single, 15 for a double), else in the exponent form: "250", "0.01", "1e-05" as
// "0.00001", "1e-10", "1e+20", "0.33333334".
std::string round_trip_text(float value);
std::string round_trip_text(double value);

// The text with blanks in front up to `width` characters, as printf's field width pads
// a number; a longer text stands whole.
std::string right_aligned(std::string text, int width);
// The same cell appended to `line`, without a text of its own.
void append_right_aligned(std::string& line, std::string_view text, int width);

// The C library's number locale set back to "C": the Qt application object adopts the
// user's locale for the C library, and every number the program writes or reads must
// keep '.' as its decimal point. Called right after the application object is made.
void use_c_numeric_locale();

}  // namespace kestrine::base
