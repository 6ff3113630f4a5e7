// Numbers in the general form the program's parameter and definition files carry, and
// the field form of listed lines: the platform base's (base/plain_numbers.h), shared
// with the controls.
#pragma once

#include "base/plain_numbers.h"

#include <string>

namespace orvex::util {

using kestrine::base::general_number_text;
using kestrine::base::plain_number_text;
using kestrine::base::print_number_field;
using kestrine::base::read_plain_number;

}  // namespace orvex::util
