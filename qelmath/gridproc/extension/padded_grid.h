// The padded work grid of the wavenumber-domain transforms: the input placed inside a
// larger grid file, the trend plane optionally removed, every dummy cell filled from
// coarser levels of the grid, the border optionally tapered with a raised-cosine ramp,
// and the plane, the average and the extension mode carried in the header's statistics
// and processing fields for later runs that reuse the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "gridproc/extension/padded_grid_v1.h"  // the statuses both builders share

namespace qel::gridproc {

// Statuses besides 0 and those of the fill (-1 fewer than 4 padded columns or rows).
constexpr int32_t PADDED_INPUT_UNREADABLE = -999;  // no usable header: no file touched
// -2 the input does not fit at the offsets, -3 a file failed, -4 the output names the
// input: the padded_grid_v1.h codes. This one stands for any memory that could not be
// had beyond the whole-grid array, whose failure only selects row mode.
constexpr int32_t PADDED_NO_MEMORY = -5;

// The transform mode that tapers the border (the in-memory FFT).
constexpr int32_t TAPERED_TRANSFORM_MODE = 1;

struct PaddedGridRequest {
  std::string input;  // the input grid name, as the header reader takes it
  std::filesystem::path output;
  int32_t transform_mode = 0;
  int32_t padding = 0;     // E: sets the ramp lengths
  int32_t px = 0, py = 0;  // columns west and rows south of the input
  int32_t nxp = 0, nyp = 0;
  float average = 0.0f;        // the taper level in extension modes 2 and above
  int32_t extension_mode = 0;  // 0 or 1: remove the plane and taper toward 0
  float c0 = 0.0f, cx = 0.0f, cy = 0.0f;
};

struct PaddedGridResult {
  int32_t status = 0;
  float zmin = 0.0f, zmax = 0.0f;  // the filled grid's range, before the taper
  bool in_memory = false;          // the whole grid was held in memory
};

// Ramp length along one axis: the longer of offset - E + 4 and E, but never beyond the
// offset, so the ramp stays in the padding band and the data keep their values.
int32_t padded_ramp_length(int32_t offset, int32_t padding);

PaddedGridResult make_padded_grid(const PaddedGridRequest& request);

}  // namespace qel::gridproc
