// The minimum-curvature gridding run: the panel-by-panel solution, the search-radius mask
// and the driver that checks the arguments, writes the log and the grid file.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "numerics/min_curvature/min_curvature.h"

namespace qel::minc {

// Solves every panel in turn into the grid and mask scratch files and writes one log
// block per panel. Status 0, kNoStageStorage, the coarse cover's codes, or the fill's
// negative code (any fill failure stops the run: no partial grid passes as a result).
int32_t solve_panels(MincWorkState& w, std::ostream& log);

// Blanks (sets to the dummy) the grid nodes that no datum supports within R cells, or
// that lie outside the data outline with its narrow notches closed. R >= 2.
// Status 0, or kNoStageStorage with the grid untouched when the work rows cannot be had.
int32_t mask_grid(MincWorkState& w, int32_t min_count, std::ostream& log);

// The caller's arguments of one run. Fields marked in-out may be replaced by the
// parameter file of the current folder.
struct MincRequest {
  std::string grid_file;                  // as cut from the caller's text
  double x0 = 0, y0 = 0, dx = 0, dy = 0;  // in-out
  int32_t nx = 0, ny = 0;                 // in-out
  float radius = 0;                       // in-out
  std::string data_file;
  int32_t valcol = 1;
  float dummy = -1.0e32f;
  int32_t nval = 1;
  bool xy_double = false;
  int32_t transform = 0;
  int32_t roworder = 1;
  float angle = 0;
  int32_t sweeps = 0;  // the caller's STATUS on entry
  // How the relaxations visit the nodes (the same grid either way); benchmarks compare.
  SweepOrder sweep_order = SweepOrder::Bands;
};

struct MincResult {
  float zmin = 0, zmax = 0;
  int32_t status = 0;
};

// Frame angle of a rotation: -angle reduced modulo 360, then into -180..180 by 180.
float frame_angle(float angle);

// The working frame's turn for a caller's angle: unrotated (0, 0, 1) below 0.1 degree,
// else the sine and cosine in single precision with the drivers' single-precision pi.
struct FrameTurn {
  float phi = 0, sin_phi = 0, cos_phi = 1;
  bool rotated() const { return is_rotated(phi); }
};
FrameTurn frame_turn(float angle);

// Search radius in cells (>= 1).
int32_t radius_cells(float radius, double dx, double dy, int32_t nx, int32_t ny);

// The whole gridding run.
MincResult grid_min_curvature(MincRequest& req);

}  // namespace qel::minc
