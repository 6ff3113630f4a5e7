// Calling-convention helpers shared by the exported wrappers of the library.
// Every argument arrives by reference; a text is a pointer followed by its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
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

// The positive code a routine reports for memory it could not have, where its status
// documents "an allocation failure" rather than a negative code of its own.
inline constexpr int32_t ALLOCATION_FAILED = 1;

// What an exported routine reports when its body fails: the routine's own status for a
// failed allocation (-1 where it documents none) and for any other exception.
struct FailureStatus {
  int32_t no_memory = -1;
  int32_t other = -1;
};

// Every exported routine runs its body through one of these guards, so no C++ exception
// ever crosses the C boundary into the host program.
template <typename Body>
void guarded(int32_t* status, FailureStatus failure, Body&& body) noexcept {
  try {
    body();
  } catch (const std::bad_alloc&) {
    if (status != nullptr) *status = failure.no_memory;
  } catch (...) {
    if (status != nullptr) *status = failure.other;
  }
}

// For routines that return their status (or a value): on failure they return on_failure.
template <typename Result, typename Body>
Result guarded_value(Result on_failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return on_failure;
  }
}

// For routines with no status at all: a failure leaves the outputs as they stand.
template <typename Body>
void guarded_void(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    // No exception may cross the C boundary, and a routine without a status has no way
    // to tell its caller: its outputs stand as the failure left them.
  }
}

}  // namespace qel
