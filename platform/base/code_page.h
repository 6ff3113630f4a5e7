// Instrument, exchange and log files are single-byte Windows-1252 text; inside, the
// program keeps UTF-8. These convert at the edge.
#pragma once

#include <string>
#include <string_view>

namespace kestrine::base {

std::string utf8_from_cp1252(std::string_view bytes);
// Characters the code page lacks (and malformed UTF-8) become "?".
std::string cp1252_from_utf8(std::string_view text);

}  // namespace kestrine::base
