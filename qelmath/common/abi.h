// Calling-convention helpers shared by the exported wrappers of the library.
// Every argument arrives by reference; a text is a pointer followed by its length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#define QEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace qel {

// The text a caller passed: cut at the first NUL, trailing blanks removed.
std::string text_in(const char* text, int32_t len);

// Fills the caller's text to its full length: the value, then blanks. A value longer
// than the text is cut. Returns the number of characters of the value that fitted.
int32_t text_out(char* text, int32_t len, std::string_view value);

// A LOGICAL argument is true when its lowest bit is set.
inline bool logical(int32_t v) { return (v & 1) != 0; }

}  // namespace qel
