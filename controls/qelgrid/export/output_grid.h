// The one record of grid geometry and statistics that the Save Grid command fills from
// the kept header of the work grid and every grid writer reads (one export at a time).
#pragma once

#include "qelgrid/viewer/display/read_increment.h"

#include <cstdint>

namespace qelgrid::gridexport {

// What the sampling gives where the work grid has no value, and the work grid's dummy.
inline constexpr float kSampledDummy = -1.0E32f;
// Values at or below this are dummies by the numerical library's rule.
inline constexpr float kDummyLimit = -1.0E30f;

struct OutputGrid {
  double xmin = 0;  // x of the centre of the west column
  double xmax = 0;  // x of the centre of the east column
  double dx = 0;
  int32_t nx = 0;
  double ymin = 0;  // y of the centre of the south row
  double ymax = 0;  // y of the centre of the north row
  double dy = 0;
  int32_t ny = 0;
  float zmin = 0, zmax = 0;
  // The grid's dummy; the GXF and ArcInfo headers may replace it by their own.
  float znull = kSampledDummy;
  // Written in place of dummies by the GeoTIFF Float32 rows; set by that writer.
  float out_null = kSampledDummy;
  float zmean = 0, zstd = 0;
  // XYZ only: points without a value are left out.
  bool skip_null_points = false;
  // $$GRID$$ and $$BINARY$$ only: (zmax - zmin) / 250000.
  float code_step = 0;
};

// The record as the command fills it: geometry and statistics from DHDR 1 to 7 and 10
// to 13, the counts from IHDR 8 and 9.
OutputGrid output_grid_from_header(const viewer::GridIntegerHeader& ihdr,
                                   const viewer::GridRealHeader& dhdr);

// A sampled value that stands for a missing cell.
inline bool is_dummy_value(float v) { return v < kDummyLimit; }

}  // namespace qelgrid::gridexport
