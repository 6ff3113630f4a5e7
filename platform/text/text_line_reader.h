// Reading one line of a text file that another program wrote, whatever its line ends
// (CR LF, CR alone or LF alone), and telling which ends it uses. Shared by the main
// program and the controls.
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

// True when the stream has no more bytes (or can no longer be read).
bool at_end_of_text(std::istream& in);

// 0 when a CR occurs in the first 512 bytes (read by lines with CR ends), else 1
// (read with read_text_line); a file starting with a UTF-8 byte-order mark gives 1.
// The stream is put back at its first byte.
int detect_line_ends(std::istream& in);

}  // namespace kestrine::text
