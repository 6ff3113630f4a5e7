// Calling-convention helpers shared by the exported wrappers of the library.
// Every argument arrives by reference; a text is a pointer followed by its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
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

// The number of elements a count names whose sign selects a mode.
inline size_t count_of(int32_t count) { return static_cast<size_t>(std::llabs(int64_t{count})); }

// The caller's array of n elements; empty for a null pointer.
template <typename T>
std::span<T> span_of(T* p, size_t n) {
  return p == nullptr ? std::span<T>{} : std::span<T>(p, n);
}

}  // namespace qel
