// A written line's whitespace-separated words, as a free-format reader takes them.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace orvex::output::testing {

inline std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace orvex::output::testing
