// Text conventions of the main program: a blank is the space character only, texts are
// UTF-8 inside, and widths count characters, not bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrine::text {

// Removes leading and trailing spaces (never tabs).
std::string_view trim_blanks(std::string_view s);
std::string trim(std::string_view s);
// Removes leading and trailing spaces, tabs, CRs and LFs (lines of text files, typed
// entries).
std::string trim_white_space(std::string_view s);
// Removes leading and trailing white space as the C library's isspace has it in the C
// locale: spaces, tabs, line ends, vertical tabs and form feeds.
std::string trim_c_space(std::string_view s);

// Upper-case form used where texts are compared without regard to case.
std::string upper_case(std::string_view s);
// Only the letters a to z raised: byte positions stay those of the original, so a
// match found in the copy can be cut out of the original.
std::string ascii_upper_case(std::string_view s);

// Number of characters (code points) of a UTF-8 text.
std::size_t char_count(std::string_view s);
// The first n characters of a UTF-8 text.
std::string_view first_chars(std::string_view s, std::size_t n);

// The text with blanks added in front up to width characters; a longer text is cut to
// its first width characters. A negative width throws std::invalid_argument.
std::string pad_left(std::string_view text, int32_t width);
// The text right-aligned in a column of width characters with at least one blank before
// it: a longer text is kept whole and widens its column, so that columns never run
// together and no value is cut. A negative width throws std::invalid_argument.
std::string listing_column(std::string_view text, int32_t width);

// "Yes" for any non-zero flag, "No" for 0.
std::string yes_no_text(int flag);

}  // namespace kestrine::text
