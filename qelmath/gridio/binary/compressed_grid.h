// Expansion of compressed Geosoft grids (block table, stored / LZRW1 / zlib blocks)
// into ordinary Geosoft binary grids with the same element type and geometry.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qel {

// Size of the LZRW1 chunk output buffer: no chunk may expand beyond it.
constexpr int32_t GRID_CHUNK_MAX = 16384;

// Expands `in` into `out` (created or truncated). Returns 0 or the negative status of
// the expansion (-20000 .. -20024, or -21000 - k .. -30000 - k for block k, 1-based).
// `out` keeps what was written before a failure. An `out` that is `in` is refused
// with -20002 before anything is written.
int32_t expand_compressed_grid(const std::filesystem::path& in, const std::filesystem::path& out);

}  // namespace qel
