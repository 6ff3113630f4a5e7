// The older grid-to-bitmap renderers: palette or true colour, colour table, and sun
// shading, each writing the older bitmap layout from a grid work file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "common/grid_header.h"
#include "render/colour/colour_schemes.h"
#include "render/grid_render.h"

namespace qel::render {

// A grid work file whose rows are read as 4-byte reals, with its dummy test.
class OlderGridRows {
 public:
  // False when the file is missing or shorter than its header says.
  bool open(const std::string& name, const Ihdr& ih, const Dhdr& dh);
  bool read(int32_t row, std::vector<float>& values);  // row 0 = south row
  bool is_dummy(float v) const;

 private:
  ByteFile file_;
  Ihdr ih_{};
  double dummy_ = 0, tolerance_ = 0;
};

struct OlderGridRequest {
  std::string grid, bmp;
  Ihdr ih{};
  Dhdr dh{};
  LevelRule rule;  // mapmode carries ILEVEL: its sign reverses the colours
  int32_t npal = 0;
  const IntPalette* pal = nullptr;
};

// 8-bit (nbits other than 24) or true-colour image, optionally enlarged or thinned to
// the wanted width in `ih` slot 13, which is set to 0. ZMIN >= ZMAX takes DHDR 14/15.
int32_t grd2bmp(OlderGridRequest req, int32_t nbits, float& zmin, float& zmax,
                int32_t& wanted_width);

// True-colour image over DHDR 14..15, through `table` when it has colours, else the palette.
int32_t grd2bmpcoltab(const OlderGridRequest& req, const ColourTable& table);

struct OlderSunRequest {
  OlderGridRequest grid;
  std::string sunfile;
  int32_t nbits = 24, iflip = 0;
  SunLight light;
  ColourTable table;
};

int32_t grdsun2bmp(const OlderSunRequest& req);

// Level 0..4095 of the older sun renderer; `ilevel` exactly 2 equalises, +-3 is log.
int32_t sun_value_level(float v, float zmin, float dz, int32_t ilevel,
                        std::span<const int32_t> hist, int32_t iflip);

}  // namespace qel::render
