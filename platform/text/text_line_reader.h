// Reading one line of a text file that another program wrote, whatever its line ends
// (CR LF, CR alone or LF alone). Shared by the main program and the controls.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace kestrine::text {

// The longest line read_text_line returns; the rest comes with the next call.
inline constexpr std::size_t max_text_line = 10240;

// The next line, ended by LF, CR LF or a lone CR. Printable ASCII is kept, a tab
// becomes a blank, every other byte (control characters, bytes of 127 and above) is
// dropped. Empty at the end of the file or when reading fails.
std::string read_text_line(std::istream& in);

}  // namespace kestrine::text
