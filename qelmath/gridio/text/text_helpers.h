// Small text helpers on blank-padded texts, and locale-independent reading and writing
// of numbers in free form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// Position (1-based) of the last character that is neither blank nor NUL; 0 if none.
int32_t used_length(std::span<const char> text);

// NULs become blanks, leading blanks are removed (the text moves left and is filled up
// with blanks); returns the length without trailing blanks.
int32_t trim_in_place(std::span<char> text);

// Upper-cases the ASCII letters of the first count characters.
void upper_in_place(std::span<char> text, int32_t count);

// A number as free-form input gives it: optional sign, digits with an optional point,
// an optional exponent (E, D or Q, or a bare sign). The whole field must be the number.
bool parse_real(std::string_view field, double& value);
bool parse_real(std::string_view field, float& value);
bool parse_integer(std::string_view field, int32_t& value);

// The fields of a text: separated by blanks or commas; a NUL ends the text.
std::vector<std::string_view> split_fields(std::string_view text);

// Reads values.size() numbers from the text's fields, each cut to 19 characters.
// False when a field cannot be read or there are too few fields.
template <typename T>
bool parse_list(std::string_view text, std::span<T> values);

// Reads the first field (after blanks and commas) as a real, as a 20-character real
// field is read. On success, or when the text holds no field, the field and its
// separator leave the text, which moves left. False when the field cannot be read.
bool pop_real_field(std::span<char> text, float& value);

// Replaces every LF and CR among the first count characters by a blank. Returns the
// 1-based position of the first CR after position count, 0 when there is none.
int32_t blank_line_ends(std::span<char> text, int32_t count);

// Decimal digits with a leading "-" for a negative value.
std::string format_integer_text(int32_t value);

// A real in at most `width` characters: an integer when decimals < 1 and the magnitude
// is below 1e8, fixed with `decimals` when it is below 10^(width - decimals - 3), else a
// mantissa in [1, 10) with an exponent ("1.23E+8"). Halves round away from zero. The
// result is right-aligned to width; "*" for a value that is not finite.
std::string format_real_text(float value, int32_t width, int32_t decimals);

}  // namespace qel
