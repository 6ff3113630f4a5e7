// The receiver line of a gradient or RIP reading, which stands at a location along
// the transmitter line.
#pragma once

#include <string>

namespace orvex::import {

// The number with one decimal when its first decimal is not 0, else whole, followed by
// the last character (the direction letter) of `letter_from`.
std::string line_label_at(double number, const std::string& letter_from);

}  // namespace orvex::import
