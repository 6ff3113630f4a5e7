// Tokens of free-format text lines as the instrument and definition files write them.
#pragma once

#include <string>

namespace kestrine::text {

// Takes the next token off the line and replaces the line by what follows it.
// Tokens end at a blank, tab, ",", ";" or "'" ; a token in double quotes keeps its
// separators. One separator after a token is consumed, so two commas in a row give an
// empty token between them.
std::string next_token(std::string& line);

}  // namespace kestrine::text
