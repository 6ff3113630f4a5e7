// Raster files to bitmaps or raw planes, and the band histograms of a raster window.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/grid_header.h"
#include "render/raster/raster_rows.h"

namespace qel::render {

struct RasterWindow {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// Counts bins 1..254 of the window's samples, thinned to about 512 x 512, into four
// histograms of 4096 bins; 0, -1 refused, -2 a window too small.
int32_t rashst(const RasterSource& src, const Dhdr& dh, const RasterWindow& win,
               std::span<int32_t> bandhist);

// Column or row step of the histogram over n + 1 samples: at most 512 steps.
int32_t histogram_step(int32_t n);

struct RasterBitmapRequest {
  int32_t iraw = 0;
  std::string bmp;
  int32_t ixstep = 1, iystep = 1;
  int32_t nchan = 3, imaplut = 0, nbits = 24, ineg = 0, npal = 0;
  std::span<const int32_t> bandlut;  // (0..256, 0..4)
  std::span<const int32_t> cubepal;  // (0..256, 0..3)
};

// The 6 x 6 x 6 colour-cube index of a colour; 0 for black.
int32_t cube_index(int32_t r, int32_t g, int32_t b);

// Writes the window as a bitmap or raw planes; steps are returned limited. 0 or -1.
int32_t ras2bmp(const RasterSource& src, const Dhdr& dh, const RasterWindow& win,
                RasterBitmapRequest& req);

}  // namespace qel::render
