// Text files written by the tests: lines joined with CR LF, as the instruments write them.
#pragma once

#include <initializer_list>
#include <string>

namespace orvex::import::testing {

// Lines joined with CR LF.
inline std::string lines(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& line : parts) text += line + "\r\n";
  return text;
}

}  // namespace orvex::import::testing
