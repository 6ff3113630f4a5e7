// Right-aligned text fields of the gridding logs; a value that does not fit its field
// fills it with asterisks.
#pragma once

#include <cstdint>
#include <string>

namespace qel {

// A whole number in `width` columns.
std::string int_field(int64_t v, int width);
// Fixed point with `decimals` decimals in `width` columns.
std::string fixed_field(double v, int width, int decimals);
// Exponent form 0.dddE+xx with `digits` mantissa digits in `width` columns.
std::string exp_field(double v, int width, int digits);
// The label, blank-padded to `column` characters, then the field.
std::string labelled(const std::string& label, size_t column, const std::string& field);

}  // namespace qel
