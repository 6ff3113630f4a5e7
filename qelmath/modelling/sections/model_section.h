// Sampling a block model on a regular grid: vertical sections through a column or row of
// blocks, plan slices at a layer, a level or parallel to the surface, the surface
// elevation itself, or an inclined plane, with true, surface-relative or surface-scaled
// elevations, on rectangular or deformed plan meshes; optionally written as a Geosoft grid.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "modelling/sections/block_model.h"
#include "modelling/sections/section_plane.h"
#include "modelling/sections/trapezoid_cells.h"

namespace qel::sections {

// The output grid: column i (1-based) at x = xorig + (i - 1/2) dx, row j from the top at
// z = ztop - (j - 1/2) dz; the written file places its bottom-left node at
// (xorig + dx/2, ybot + dz/2).
struct SectionGrid {
  int32_t ncol = 0, nrow = 0;
  double xorig = 0.0, dx = 0.0, ybot = 0.0, ztop = 0.0, dz = 0.0;
};

// What to sample and how. ix, iy are in/out: the fixed column or row of the vertical
// modes, otherwise the cell of the last node (-1 outside).
struct SectionRequest {
  int32_t mode = 0;
  int32_t ibilin = 0;   // 1: bilinear surface and interpolated values
  int32_t itype = 1;    // value transform of the interpolation
  int32_t imethod = 0;  // 1: Catmull-Rom, else trilinear
  int32_t ix = 0, iy = 0, iz = 0;
  float zref = 0.0f, slice = 0.0f, zbase = 0.0f, thick = 0.0f;
  bool deformed = false;  // plan mesh of trapezoid cells
};

// Statuses.
inline constexpr int32_t kSectionRejected = -1;

struct SectionOutput {
  std::span<float> grid;  // (ncol, nrow), row 1 at the bottom
  float vmin = kNoValue, vmax = kNoValue;
};

// Samples the model into out.grid. Returns kSectionRejected (nothing changed) for a
// fixed index outside the mesh, an unknown mode or a mesh without cells; otherwise the
// writer's status when `file` is not blank, or nothing (the caller's status stands).
// `trap` and `tol` are the deformed mesh's tables, built here on first use.
std::optional<int32_t> model_section(const SectionGrid& g, const BlockModel& m, const float* topo,
                                     SectionRequest& req, const TrapezoidMesh& trap, double& tol,
                                     const SectionPlane& plane, SectionOutput& out,
                                     const std::string& file);

}  // namespace qel::sections
