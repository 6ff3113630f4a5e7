// Numbers in the general form the program's parameter and definition files carry. The
// general and plain forms live in the platform base (base/plain_numbers.h), shared with
// the controls; this header adds the field form of listed lines.
#pragma once

#include "base/plain_numbers.h"

#include <string>

namespace orvex::util {

using kestrine::base::general_number_text;
using kestrine::base::plain_number_text;
using kestrine::base::read_plain_number;

// The number as a field of a listed line: a blank in front unless it is negative, and
// one blank after, so that neighbouring values are parted by two characters.
std::string print_number_field(double value);

}  // namespace orvex::util
