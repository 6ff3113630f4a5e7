// What every section of one grid viewer shares, with its initial values: the grid or
// image on display (its file, headers and work files), the display window and scale
// through which every section maps grid units to picture pixels, the status bar's texts
// and the flags that hold the control back while it clears or an action runs. Each
// section keeps the rest of its state in its own object (see grid_viewer.h); the stored
// properties are kept by ViewerProperties.
#pragma once

#include "qelgrid/viewer/cursor/coord_display_transform.h"
#include "qelgrid/viewer/display/read_increment.h"
#include "qelgrid/viewer/viewer_types.h"

#include <array>
#include <cstdint>
#include <string>

namespace qelgrid::viewer {

// The x entry of a point in picture pixels (the rubber band's, the profile line's) that
// marks the point unset.
inline constexpr double unset_pixel = -99999;

// xmin, xmax, ymin, ymax.
using DisplayLimits = std::array<double, 4>;

struct GridViewerState {
  std::string gridfile;
  GridIntegerHeader IHDR{};
  GridRealHeader DHDR{};
  int32_t header_status = 0;
  bool is_picture = false;
  int32_t read_increment = 0;
  bool grid_loaded = false;
  std::string work_grid_file;
  std::string bitmap_file;
  std::string output_grid_name;
  double zoom_scale = 1.0;
  CoordDisplayTransform coord_display_transform;
  DisplayLimits display_window{};
  // As given by SetDisplayLimits: xmin, xmax, dx, ymin, ymax, dy. Nothing reads them.
  std::array<double, 6> display_limits{};
  // The number format of coordinates in the profile read-outs.
  std::string coordinate_format = "0.000";
  // The whole grid widened to the picture's aspect.
  DisplayLimits full_view_window{};
  // Grid units per picture pixel, one value for both axes.
  double units_per_pixel = 0;
  double view_centre_x = 0, view_centre_y = 0;
  // The picture's size at the last layout, and the size of every off-screen buffer.
  int32_t picture_width_px = 0, picture_height_px = 0;
  float picture_aspect = 0;
  // The texts of the status bar's seven panels.
  std::array<std::string, 7> status_panels;
  bool clearing_viewer = false;
  bool action_in_progress = false;
  bool DoUpdates = true;
  std::string DxfFile;
  std::string ShapeFile;
};

}  // namespace qelgrid::viewer
