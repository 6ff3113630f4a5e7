// Locale-independent text basics shared by the library and the program. Only the ASCII
// letters change case, so byte positions and UTF-8 sequences stay as they were.
#pragma once

#include <string>
#include <string_view>

namespace kestrine::base {

// Without leading and trailing spaces; tabs and line ends are kept (program texts,
// where a tab is content).
std::string_view trim_blanks(std::string_view s);
// Without leading and trailing spaces, tabs, CRs and LFs (lines of text files).
std::string_view trim_white(std::string_view s);

char ascii_upper(char c);
char ascii_lower(char c);
std::string ascii_upper(std::string_view s);
std::string ascii_lower(std::string_view s);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace kestrine::base
