// The text of small input files for the format detection tests.
#pragma once

#include <initializer_list>
#include <string>

namespace orvex::import::testing {

// The lines, each ended by CR LF.
inline std::string lines(std::initializer_list<const char*> items) {
  std::string text;
  for (const char* l : items) text += std::string(l) + "\r\n";
  return text;
}

// n lines of plain numbers, which no test of the detection names.
inline std::string plain_lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += std::to_string(i) + " 1.5 2.5 3.5\n";
  return text;
}

}  // namespace orvex::import::testing
