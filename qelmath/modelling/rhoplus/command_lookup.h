// Lookup of Rho+ option lines in the command table and reading of their numbers. A
// line matches a word on its first four characters (exact case) while its use count is
// within the use limit; the last such line of the table is taken.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qel::rhoplus {

// 1-based index of the matching line, or 0. Does not count a use.
int32_t find_command_line(std::string_view word);
// The argument text of a table line: from after its first blank up to before its first
// "%" (or its end).
std::string command_arguments(std::string_view line);
// The matching line after echoing it (while ECHO > 0) and counting its use; null when
// none matches.
const std::string* take_command_line(std::string_view word);
// Puts a line into the table as read from a command file (false when it is full).
bool add_command_line(std::string_view line);

// Reads up to values.size() numbers that follow word. Returns -99 when no line matches;
// otherwise the count read, or minus the count read before a token too long to read.
int32_t GETNUMS(std::string_view word, std::span<double> values);

}  // namespace qel::rhoplus
