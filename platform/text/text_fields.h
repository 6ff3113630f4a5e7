// Fields of delimited lines, name-and-value items of definition strings, and text in
// fixed-width columns and binary records.
#pragma once

#include "text/text_basics.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrine::text {

// Splits a delimited line (delimiter: the first character of `delimiter`, "," when it
// is empty). With count 0 every field is taken and count becomes their number; with
// count n at most n fields are taken and fields holds n entries, empty where the line
// had fewer. A field in double quotes may hold the delimiter. A line without the
// delimiter is split at blanks, tabs, ",", ";" and "'" like next_token. The line is
// left holding what was not taken, trimmed.
void split_fields(int32_t& count, std::string& line, std::string_view delimiter,
                  std::vector<std::string>& fields);

// Takes the first item "name <separator> value" off a definition and returns the name.
// Values may be plain tokens, texts in double quotes or lists in parentheses. Where
// the item is malformed the name comes back empty and the definition is emptied, so a
// caller's loop ends; in some of these cases the value is left as it was.
std::string next_definition_item(char separator, std::string& definition, std::string& value);

// The n bytes at the 0-based position (a negative position reads from 0), decoded from
// the single-byte code page, cut at the first NUL and trimmed. The position advances by
// n when it was 0 or more. n of 0 or less gives an empty text and leaves the position.
// Bytes beyond the end of the array throw std::out_of_range.
std::string bytes_to_text(std::span<const uint8_t> bytes, int32_t n, int32_t& position);

}  // namespace kestrine::text
