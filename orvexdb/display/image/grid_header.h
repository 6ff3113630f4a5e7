// The grid header as the numerical library's header reader fills it: 17 integers and 22
// reals, numbered from 1 as the library numbers them, and the named format codes the
// image display tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvex::display {

// Format codes held in integer slot 1 (stored in files and passed by callers).
inline constexpr int32_t grid_format_ermapper = 1;
inline constexpr int32_t grid_format_geosoft = 2;
inline constexpr int32_t grid_format_pci = 4;
inline constexpr int32_t grid_format_bil = 5;
inline constexpr int32_t grid_format_bip = 6;
inline constexpr int32_t grid_format_raster = 15;
inline constexpr int32_t grid_format_geodass = 19;

// Number type of integer slot 7 for samples that are real values.
inline constexpr int32_t grid_real_samples = 2;

// A value not above this is a dummy or an unknown statistic.
inline constexpr double grid_unknown_limit = -1e30;

struct GridHeader {
  std::array<int32_t, 17> ihdr{};
  std::array<double, 22> dhdr{};
  int32_t& i(int k) { return ihdr.at(static_cast<std::size_t>(k - 1)); }
  int32_t i(int k) const { return ihdr.at(static_cast<std::size_t>(k - 1)); }
  double& d(int k) { return dhdr.at(static_cast<std::size_t>(k - 1)); }
  double d(int k) const { return dhdr.at(static_cast<std::size_t>(k - 1)); }
};

// The header reader's text lines: 512 bytes each, line b holding the name of band b of
// an ER Mapper grid.
inline constexpr int32_t grid_text_line_bytes = 512;
inline constexpr int32_t grid_text_lines = 16;
using GridText = std::vector<uint8_t>;
inline GridText make_grid_text() {
  return GridText(static_cast<std::size_t>(grid_text_line_bytes) * grid_text_lines, 0);
}

}  // namespace orvex::display
