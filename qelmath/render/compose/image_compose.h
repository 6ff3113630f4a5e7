// The multi-grid image composer: up to four grid work files (and the shading files
// beside them) composed row by row into one 8-bit or true-colour image, in layered,
// class-map, shaded-relief, sun-shaded, bivariate and composite modes; and its older
// generation, which writes only the pixel rows of a bitmap the caller has prepared.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/grid_header.h"
#include "render/colour/colour_schemes.h"
#include "render/grid_render.h"

namespace qel::render {

// The value range of one mapping element.
struct ValueRange {
  float zmin = 0, zmax = 0, dz = 0;
};

struct ComposeArgs {
  std::string gridfiles, sunfiles, imagefile;  // names each ended by a carriage return
  int32_t ncols = 0, nrows = 0, colstep = 1, rowstep = 1;
  std::array<int32_t, 4> slotuse{}, coloff{}, rowoff{}, invert{}, mapmode{};
  int32_t dummysel = 0, npal = 0;
  const IntPalette* pal = nullptr;
  ColourTable table;
  int32_t mode = 0, keep = 0, style = 0;
  float smin = 0, smax = 1;
  std::array<ValueRange, 5> range{};  // elements 1..5 at 0..4
  ValueRange class_range;             // the class map's range
  std::span<const int32_t> hist;      // 4096 x 5, column after column
  std::array<float, 4> zoff{};
  SunLight light;
  int32_t bits = 24, epsg = 0;
  // The older generation: headers from the caller, a prepared bitmap, no intensity limits.
  bool older = false;
  int32_t indexed = 0;
  std::array<Ihdr, 4> ih{};
  std::array<Dhdr, 4> dh{};
};

// The names of a list: a name counts only when ended by a carriage return, and one of
// fewer than two characters counts as absent (empty).
std::array<std::string, 4> split_slot_names(const std::string& text);

// Value index 0..4095 of a value in a range, by the slot's mapping (2 table column
// `column` of HIST, 3 logarithmic) and reversal (2).
int32_t value_index(float v, const ValueRange& r, int32_t mapmode, std::span<const int32_t> hist,
                    int32_t column, int32_t invert);
// Logarithmic index of a step 1..4095.
int32_t log_index(int32_t j);
// Entry (row 1..4096, column 1..5) of the mapping tables, the row kept within the table.
int32_t hist_entry(std::span<const int32_t> hist, int32_t row, int32_t column);

// One composed row and how it becomes bytes.
struct RowFormat {
  bool tiff = false;
  int32_t bpp = 3;       // bytes per colour pixel
  bool palette = false;  // one byte per pixel
  int32_t npal = 0, mode = 0, bits = 24;
  uint8_t dummy_byte = 0;
  bool older = false;  // the older row writer's shade rule
  ColourTable table;
};

// Colours the value indices and shades into the row (unless done); pixels of index -1
// are dummies.
void colour_image_row(const RowFormat& fmt, std::span<const int32_t> idx,
                      std::span<const float> shade, bool done, std::span<uint8_t> row);

int32_t image_to_bmp(const ComposeArgs& args);
int32_t img2bmp(const ComposeArgs& args);

}  // namespace qel::render
