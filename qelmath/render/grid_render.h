// Rendering grid work files into BMP or GeoTIFF images: the frame the renderers share
// (checks, header, value range, output, row loop) and the three renderers.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/grid_header.h"
#include "render/colour/colour_schemes.h"
#include "render/raster/image_files.h"

namespace qel::render {

inline constexpr int kLevels = 4096;

struct RenderRequest {
  std::string grid;   // grid work file
  std::string image;  // output; its ending chooses BMP or TIFF
  int32_t dummysel = 0;
  int32_t bits = 24;
  int32_t npal = 0;
  const IntPalette* pal = nullptr;
  int32_t epsg = 0;
};

struct RenderContext {
  Ihdr ih{};
  Dhdr dh{};
  ImageLayout lay;
  float zmin = 0, zmax = 0, dz = 0;
  double dummy = 0, tolerance = 0;
  uint8_t dummy_byte = 255;

  bool is_dummy(float v) const;
  bool tiff() const { return lay.kind == kKindTiff; }

  // A true-colour pixel: RGBA in a TIFF, BGR in a BMP.
  void put_rgb(uint8_t* px, int32_t r, int32_t g, int32_t b, uint8_t alpha = 255) const;
  // A valid cell's colour, moved off pure black and white so that it never reads as a
  // dummy.
  void put_cell_colour(uint8_t* px, int32_t r, int32_t g, int32_t b) const;
  // A dummy cell in true colour: the dummy byte, transparent in a TIFF.
  void put_dummy(uint8_t* px) const { put_rgb(px, dummy_byte, dummy_byte, dummy_byte, 0); }
};

class RowPainter {
 public:
  virtual ~RowPainter() = default;
  // Called after the checks and before the output is created; false refuses the call.
  virtual bool begin(const RenderContext&) { return true; }
  // One image row from the values of grid row `row` (0 = south row).
  virtual bool paint(const RenderContext& ctx, int32_t row, std::span<const float> values,
                     std::span<uint8_t> out) = 0;
};

// Runs the frame; 0, -1, or a negative header status. ZMIN >= ZMAX on entry takes the
// grid's range, which is returned. The image is true colour unless bits is 8.
int32_t render_grid(const RenderRequest& req, float& zmin, float& zmax, RowPainter& painter);

struct LevelRule {
  int32_t invert = 0;
  int32_t mapmode = 1;
  std::span<const int32_t> hist;  // 4096 levels for equalisation
};

// Level 1..4096 of a value the way GRID_TO_BMP maps it.
int32_t grid_level(float v, float zmin, float zmax, float dz, const LevelRule& rule);
// Level 1..4096 of a value the way the colour-table renderer maps it.
int32_t coltab_level(float v, float zmin, float zmax, float dz, const LevelRule& rule);

int32_t grid_to_bmp(const RenderRequest& req, const LevelRule& rule, float& zmin, float& zmax);

struct ColourTableRender {
  LevelRule rule;
  ColourTable table;
};

Rgb8 coltab_colour(float v, float zmin, float zmax, float dz, const ColourTableRender& opt,
                   int32_t npal, const IntPalette& pal, bool& use_dummy);
int32_t gridcoltab_to_bmp(const RenderRequest& req, const ColourTableRender& opt, float& zmin,
                          float& zmax);
// The colour the colour-table renderer gives one value; -1 when ZMIN >= ZMAX.
int32_t gridval_to_colour(float value, const ColourTableRender& opt, float zmin, float zmax,
                          int32_t npal, const IntPalette& pal, int32_t& r, int32_t& g, int32_t& b);

struct SunLight {
  float sx = 0, sy = 0, sz = 1, c0 = 0, c1 = 1;
  std::span<const float> tilt;  // 64 sines of the tilt angles
};

struct SunRender {
  std::string sunfile;
  int32_t invert = 0;
  int32_t mapmode = 1;
  std::span<const int32_t> hist;
  ColourTable table;
  SunLight light;
};

// Shade 0..1 of the slope codes of one cell under the light.
float sun_shade(int32_t cx, int32_t cy, int32_t invert, const SunLight& light);
// Shade level 0..63 of the slope codes of one cell.
int32_t sun_shade_level(int32_t cx, int32_t cy, int32_t invert, const SunLight& light);
int32_t gridsun_to_bmp(const RenderRequest& req, const SunRender& opt, float& zmin, float& zmax);

}  // namespace qel::render
