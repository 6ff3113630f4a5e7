// The two readings of numbers in text that the instrument readers rely on: the
// test of whether a text is a number (a point always, else the user's locale), and the
// leading-number reader that always takes "." as the decimal point.
#pragma once

#include "base/numbers.h"
#include "text/locale_numbers.h"

#include <cstdint>

#include <optional>
#include <string_view>

namespace orvex::util {

// The test of a number and its reading by the locale live in the platform's text layer,
// where the controls reach them too.
using kestrine::text::is_numeric;
using kestrine::text::locale_number;

// The leading number of a text with "." as the decimal point (base/numbers.h).
using kestrine::base::leading_number;

// Rounded to the nearest integer, halves to the even neighbour.
using kestrine::base::round_half_even;

// A value from a file as a whole 32-bit number, rounded as round_half_even; a value
// that is not a number or lies outside the 32-bit range throws std::overflow_error
// ("Overflow"), which the readers report as the error of the record.
int32_t whole_long(double value);

}  // namespace orvex::util
