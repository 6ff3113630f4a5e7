// Numbers and texts edited into fixed-width fields of text records: integer, fixed-point,
// exponent-form and general fields, locale-free. A value that does not fit its field is
// written as asterisks across the whole width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::modelling {

// Iw.m: right-aligned in w columns with at least m digits (m < 0: no minimum).
std::string edit_integer(int64_t value, int32_t width, int32_t min_digits = -1);

// Fw.d under scale factor k: the value times 10^k with d decimals.
std::string edit_fixed(double value, int32_t width, int32_t decimals, int32_t scale = 0);

// Ew.d under scale factor k: k = 0 gives "0.dddE+xx"; k > 0 gives k digits before the
// point and d - k + 1 after it, the exponent k less.
std::string edit_exponent(double value, int32_t width, int32_t decimals, int32_t scale = 0);

// Gw.d: d significant digits in fixed-point form (w - 4 columns and four blanks) when the
// magnitude rounded to d digits lies in [0.1, 10^d) or is zero; otherwise Ew.d. The
// scale factor acts on the exponent form only.
std::string edit_general(double value, int32_t width, int32_t digits, int32_t scale = 0);

// Aw: the text right-aligned in w columns, or its first w characters when longer.
std::string edit_text(std::string_view text, int32_t width);

}  // namespace qel::modelling
