// Line readers for text files written by instruments and other programs, which end
// their lines with CR LF, CR alone or LF alone. The caller opens and closes the file.
#pragma once

#include "text/text_line_reader.h"

#include <istream>
#include <optional>
#include <string>

namespace orvex::util {

// The line reader the controls share lives in the platform text layer.
using kestrine::text::detect_line_ends;
using kestrine::text::max_text_line;
using kestrine::text::read_text_line;

// Reads lines until one holds more than blanks or the file ends; returns the last.
std::string read_nonblank_line(std::istream& in);
// Empty at the end of the file, else the next line ended by CR or CR LF only (a bare
// LF stays in the line), decoded from the single-byte code page.
std::string read_line_unless_eof(std::istream& in);
// The next line ended by LF, CR LF or a lone CR, every byte kept and decoded from the
// single-byte code page; none at the end of the file (or when reading fails), so an
// empty line and the end of the file stay apart. A last line without an end is a line.
std::optional<std::string> read_decoded_line(std::istream& in);
}  // namespace orvex::util
