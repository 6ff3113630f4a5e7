// The file view's EBCDIC translation tables, 256 characters each: character c of a text
// maps to character c of the table (0-based).
#pragma once

#include <string>
#include <string_view>

namespace qel::filebytes {

const std::string& ascii_to_ebcdic_table();
const std::string& ebcdic_to_ascii_table();

// The text with every byte replaced through the table; a table shorter than 256
// characters leaves bytes it does not cover as they are.
std::string translate(std::string_view text, std::string_view table);

}  // namespace qel::filebytes
