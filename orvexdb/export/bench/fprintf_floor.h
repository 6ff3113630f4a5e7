// The floor an export's files are measured against: the same numbers and texts written
// with fprintf at the same widths and precisions, one call a field. Each file is split
// into its fields a part at a time, outside the timing; only the writes of those fields
// into a file of its own are timed, and what they write must be the file's very bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

namespace orvex::bench {

// The fields of a binary file: its first `preamble` bytes, then records of these fields
// (byte count, how often it comes, in order), each written with one fwrite.
struct BinaryLayout {
  std::size_t preamble = 0;
  std::vector<std::pair<std::size_t, int>> fields;
};

// Writes every file again into `folder` (binary ones, by the extension ".bin", in the
// layout) and returns the seconds the writes took. Throws std::runtime_error when a file
// written so differs from the one it was split from.
double fprintf_floor_seconds(const std::vector<std::filesystem::path>& files,
                             const std::filesystem::path& folder, const BinaryLayout& binary = {});

}  // namespace orvex::bench
