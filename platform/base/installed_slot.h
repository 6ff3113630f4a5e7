// A call another layer installs at start-up: one found empty is a fault of the program's
// wiring, thrown to the caller's error report ("<what> is not installed"), never skipped
// in silence.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrine::base {

template <class Slot>
const Slot& installed(const Slot& slot, std::string_view what) {
  if (!slot) throw std::logic_error(std::string(what) + " is not installed");
  return slot;
}

}  // namespace kestrine::base
