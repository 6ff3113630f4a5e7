// Numbers in the texts of other programs' files and of the user's entries as the
// instrument and colour-table readers take them: a point always reads, and the user's
// own locale is tried after it. Shared by the main program and the controls.
#pragma once

#include <optional>
#include <string_view>

namespace kestrine::text {

// True when the text (surrounding blanks allowed) is a number with "." as the decimal
// point and no group separators, or one the user's locale reads: sign, digits, the
// locale's decimal and group separators, exponent. File contents thus read alike under
// every locale.
bool is_numeric(std::string_view text);

// The number the locale reads, when the text passes is_numeric.
std::optional<double> locale_number(std::string_view text);

// The same reading by Qt alone, without the forms decided before it (a plain decimal, a
// text no number holds): what locale_number answers for every text.
std::optional<double> locale_number_by_qt(std::string_view text);

}  // namespace kestrine::text
