// LZRW1 (Ross Williams, 1991): the fast Ziv-Lempel coder of the "(speed)" blocks of
// compressed Geosoft grids. A coded buffer starts with a 4-byte flag word: the copy
// marker C3 D2 E1 F0 when the data follow as they are, anything else when LZRW1 items
// follow (the compressor writes four zero bytes there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qel::lzrw1 {

constexpr size_t FLAG_BYTES = 4;
constexpr uint8_t COPY_MARKER[FLAG_BYTES] = {0xC3, 0xD2, 0xE1, 0xF0};

// Upper bound of the coded size of n plain bytes (a stored copy: flag + data).
constexpr size_t max_compressed_size(size_t n) { return n + FLAG_BYTES; }
// Upper bound of the plain size of n coded bytes (every 2-byte item yields 16 bytes).
constexpr size_t max_decompressed_size(size_t n) { return n * 8 + 16; }

// True when the coded buffer is a stored copy (starts with the copy marker).
bool is_stored(std::span<const uint8_t> coded);

// Codes src; falls back to a stored copy when coding would not make it smaller.
std::vector<uint8_t> compress(std::span<const uint8_t> src);

// Decodes into dst. Returns the plain length, or nothing when the coded data are
// malformed (a copy reaching before the start, a truncated item) or would not fit dst.
std::optional<size_t> decompress(std::span<const uint8_t> coded, std::span<uint8_t> dst);

}  // namespace qel::lzrw1
