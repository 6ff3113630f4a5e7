// Reading back the text files the EM writers lay out in 14-character print zones.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::eminv::testing {

// The lines of a file written with CR LF ends; a last line without one is a failure.
inline std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

// Items placed at the zone starts 1, 15, 29, ...; every item must fit its zone.
inline std::string zoned(const std::vector<std::string>& items) {
  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    line.resize(i * 14, ' ');
    line += items[i];
  }
  return line;
}

}  // namespace orvex::eminv::testing
