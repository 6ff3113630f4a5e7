// Text files read byte by byte: the kind of line end a file uses, and one line at a
// time from an open unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace qel {

class ByteFile;

// Line ends among the file's first 1024 bytes: 0 for CR LF, 1 for LF, 2 for CR, -1 when
// there are none, they are mixed, or the file is missing, empty or unreadable.
int32_t line_end_kind(const std::filesystem::path& path);

// Reads one line from the file's current position, which it advances past the line and
// its end (LF, CR or CR LF). At most max_chars characters are taken; the rest of a
// longer line comes with the next call. At the end of the file the line is empty.
std::string read_line(ByteFile& file, size_t max_chars);

}  // namespace qel
