// The built-in stroke font for plotting text with lines: the printable characters 32 to
// 126 in code order as pen bytes (0x01 pen down, 0x02 pen up, 0x08 p q a move by
// (p - 128, q - 128), 0x10..0xFF a vector of length high nibble in direction low
// nibble), followed by zeros.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qel::render {

inline constexpr size_t kStrokeFontBytes = 5052;
inline constexpr size_t kStrokeFontCodeBytes = 4949;

const std::array<uint8_t, kStrokeFontBytes>& stroke_font_table();

}  // namespace qel::render
