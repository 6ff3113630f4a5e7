// A failure the program may pass over (a clean-up, an optional lookup, a value kept as
// it was): it is written to the debug log with the reason it may be passed over, so a
// failure that does matter can still be traced. Running out of memory is never passed
// over: std::bad_alloc always goes on to the caller.
#pragma once

#include <exception>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kestrine::debuglog {

// Writes "Ignored failure (<why>): <what>" to the debug log while it is on. Never throws:
// a log that cannot be written loses only the note.
void note_ignored_failure(std::string_view why, std::string_view what) noexcept;

// Runs f. A failure of type Failure (std::exception and everything derived from it by
// default) is noted with why and ends f only; any other failure, and std::bad_alloc
// always, goes on to the caller. Returns whether f ran to its end.
template <class Failure = std::exception, class F>
bool ignore_failure(std::string_view why, F&& f) {
  static_assert(!std::is_base_of_v<std::bad_alloc, Failure>,
                "running out of memory is never passed over");
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const Failure& failure) {
    if constexpr (std::is_base_of_v<std::exception, Failure>) {
      note_ignored_failure(why, failure.what());
    } else {
      note_ignored_failure(why, "");
    }
  }
  return false;
}

}  // namespace kestrine::debuglog
