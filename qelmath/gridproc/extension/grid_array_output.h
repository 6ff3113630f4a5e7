// The output of a transform run: the input-sized window cut out of the transformed
// padded work grid, the input's holes optionally kept, the removed trend plane put back,
// written as a new grid, into an existing grid file, or as raw rows for an ER Mapper
// header.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/byte_file.h"

namespace qel::gridproc {

// Write modes.
constexpr int32_t GRID_ARRAY_NEW_GRID = 0;       // a new grid with its header
constexpr int32_t GRID_ARRAY_EXISTING_GRID = 1;  // the rows into a grid file (made when missing)
constexpr int32_t GRID_ARRAY_RAW_ROWS = 2;       // rows only, the northern row first

// The hole-filling filter: its output has no trend to restore.
constexpr int32_t HOLE_FILL_FILTER_CODE = 112;

struct GridArrayRequest {
  std::filesystem::path output;
  int32_t filter_code = 0;
  int32_t hole_option = -1;  // negative: input holes stay holes
  int32_t write_mode = GRID_ARRAY_NEW_GRID;
  int32_t sense = 1;           // of the input, the work grid and the output
  int32_t extension_mode = 0;  // 1: the trend plane is added back
  double x0 = 0.0, y0 = 0.0;   // centre of the south-west output cell
  double dx = 0.0, dy = 0.0;
  float dummy = -1.0E32f;  // into the new grid's header fields
  int32_t nx = 0, ny = 0;
  int32_t nxp = 0, nyp = 0;
  int32_t px = 0, py = 0;
  float c0 = 0.0f, cx = 0.0f, cy = 0.0f;
};

struct GridArrayResult {
  bool written = false;
  // The least and greatest valid value written; 1.0E30 and -1.0E30 when there is none.
  float zmin = 1.0E30f;
  float zmax = -1.0E30f;
};

// `input` is the input grid (NX x NY, for its holes) and `work` the transformed work
// grid (NX' x NY'), both 4-byte reals after a 512-byte header in `sense`; both stay open.
// Nothing is written when the sizes do not fit or the output names one of them; a file
// this call made is removed again when a read or write fails.
GridArrayResult write_grid_array(ByteFile& input, ByteFile& work, const GridArrayRequest& request);

}  // namespace qel::gridproc
