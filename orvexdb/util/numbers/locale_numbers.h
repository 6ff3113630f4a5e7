// The two readings of numbers in text that the instrument readers rely on: the
// test of whether a text is a number (a point always, else the user's locale), and the leading-number reader that
// always takes "." as the decimal point.
#pragma once

#include "base/numbers.h"

#include <cstdint>

#include <optional>
#include <string_view>

namespace orvex::util {

// True when the text (surrounding blanks allowed) is a number with "." as the decimal
// point and no group separators, or one the user's locale reads: sign, digits, the
// locale's decimal and group separators, exponent. File contents thus read alike under
// every locale.
bool is_numeric(std::string_view text);

// The number the locale reads, when the text passes is_numeric.
std::optional<double> locale_number(std::string_view text);

// The leading number of a text with "." as the decimal point (base/numbers.h).
using kestrine::base::leading_number;

// Rounded to the nearest integer, halves to the even neighbour.
using kestrine::base::round_half_even;

// A value from a file as a whole 32-bit number, rounded as round_half_even; a value
// that is not a number or lies outside the 32-bit range throws std::overflow_error
// ("Overflow"), which the readers report as the error of the record.
int32_t whole_long(double value);

}  // namespace orvex::util
