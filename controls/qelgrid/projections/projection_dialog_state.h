// The values the grid viewer's two projection dialogs hand back to their callers (the
// details panel and the Save Grid command) and to the grid and raster exports, with what
// the dialogs remember between openings. One set serves every viewer of the process, as
// the EPSG code of viewer_wide_settings() does. Reached through projection_dialog_state();
// reset_projection_dialog_state() starts afresh.
#pragma once

#include "qelmath_calls/coordinate_system.h"

#include <array>
#include <cstdint>
#include <string>

namespace qelgrid::projections {

// A MapInfo raster table's coordinate system as the exports read it.
struct MapInfoRegistration {
  // The clause built by "Continue" on the "Planar" page of the MapInfo dialog; empty
  // until one was built.
  std::string mapinfo_coordsys;
  // -1 when "Enable transparency" was checked the last time a clause was built, else 0.
  int16_t mapinfo_transparency = 0;
};

// The grid extents of the Save Grid command's last export (west, east, south, north),
// from which the MapInfo dialog's two-point transform starts; all 0 before the first.
struct OutputGridExtents {
  double west = 0, east = 0, south = 0, north = 0;
};

struct ProjectionDialogState {
  // ---- EPSG codes dialog ----
  // -1 after Cancel, 0 after Done; the caller sets 0 before opening.
  int16_t epsg_dialog_cancelled = 0;
  // The datum group (from 1) and the projected system (its position) last shown.
  int32_t selected_epsg_group = 0;
  int32_t selected_epsg_system = 0;
  // The record through which the projection panel's QelCoordinateSystem is set.
  kestrine::coordinates::CoordinateSystemRecord current_coordinate_system;

  // ---- MapInfo projection dialog ----
  MapInfoRegistration mapinfo;
  // -1 after Cancel, 0 after Continue; the caller sets 0 before opening.
  int16_t mapinfo_dialog_cancelled = 0;
  // First point grid east, grid north, map east, map north; the second point likewise;
  // the depth stretch.
  std::array<double, 9> mapinfo_transform_points{};
  OutputGridExtents output_grid_extents;

  // Raised while a dialog fills its own boxes, so that their change handlers ignore it.
  bool events_suppressed = false;
};

ProjectionDialogState& projection_dialog_state();
void reset_projection_dialog_state();

}  // namespace qelgrid::projections
