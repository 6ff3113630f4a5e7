// Reading one TEM processing file into the TEM import state: a counting pass (mode 0)
// finds how many lines, readings and channels it holds, and a full read (mode 1) sizes
// the per-reading arrays from those counts and fills them.
#pragma once

#include "util/coordinate_system.h"

#include <cstdint>
#include <istream>
#include <string>

namespace orvex::import {

inline constexpr int32_t kTemCountingPass = 0;
inline constexpr int32_t kTemFullRead = 1;

// Reads tem_file_path. status -1 after any failure the read reports (the callers then
// skip the file), else 0; an empty path returns at once with status and state untouched.
// Geographic positions are projected with the coordinate system.
void open_tem_file(int32_t mode, int32_t& status, const util::CoordinateSystemRecord& projection);

// Reads the whole open file; -1 when a failure ended the read after its message, else 0
// (tem_file_status -1 tells a file that is not a valid data file).
int32_t read_tem_file(int32_t mode, std::istream& file,
                      const util::CoordinateSystemRecord& projection);

// The next non-blank trimmed line with its continuations; empty at the end of the file.
std::string read_tem_line(std::istream& file);

}  // namespace orvex::import
